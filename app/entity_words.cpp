/*
 * Turns ids and layers into script text: a handle as "#" and its text, "-" for a null id, and a
 * layer name as UTF-8 with its buffer freed.
 */
#include "app/entity_words.h"

#include "host/db/entity.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

std::string handleWord(const AcDbObjectId& id)
{
    return id.isNull() ? "-" : "#" + cadhostToUtf8(id.handle().text());
}

std::string layerNameOf(const AcDbEntity& entity)
{
    wchar_t* name = entity.layer();
    std::string text = cadhostToUtf8(name ? name : L"");
    acutDelBuffer(name);
    return text;
}
