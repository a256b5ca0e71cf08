/*
 * Copies an entity's display properties into the traits a draw starts from.
 */
#include "host/gi/entity_traits.h"

#include "host/db/entity.h"

void CadhostSubEntityTraits::resetFrom(const AcDbEntity& entity)
{
    // Starting from a default GiTraits clears the selection marker and any field not copied below.
    m_traits = GiTraits{};
    m_traits.color = entity.colorIndex();
    m_traits.layerId = entity.layerId();
    m_traits.linetypeId = entity.linetypeId();
    m_traits.linetypeScale = entity.linetypeScale();
    m_traits.trueColor = entity.trueColor();
    m_traits.lineWeight = entity.lineWeight();
}
