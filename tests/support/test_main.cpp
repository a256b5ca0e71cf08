#include <gtest/gtest.h>

#include "host/db/object.h"

namespace {
// In tests an access without the matching open fails the test instead of stopping the process.
void failOnAccessViolation(const AcDbObject* object, const char* check)
{
    const AcRxClass* cls = object ? object->isA() : nullptr;
    ADD_FAILURE() << check << " violated on an object of class "
                  << (cls ? std::string(cls->name(), cls->name() + wcslen(cls->name())) : std::string("?"));
}
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    cadhostSetAccessViolationHandler(failOnAccessViolation);
    return RUN_ALL_TESTS();
}
