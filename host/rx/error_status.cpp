/*
 * Turns a status code into the spelling of its enumerator through a switch whose cases a macro
 * builds from each name.
 */
#include "host/rx/error_status.h"

namespace Acad {
const char* statusName(ErrorStatus es)
{
    switch (es) {
// #name stringises the identifier, so the case for eWasOpenForRead returns "eWasOpenForRead"
// exactly as spelled. The macro is undefined after the list so it does not reach other code.
#define CADHOST_STATUS_NAME(name) \
    case name:                    \
        return #name;
        // This list has to follow the enum: a code added there without a line here gets the
        // unknown name. There is no default label, so compilers that warn about unhandled
        // enumerators can point to a missing one.
        CADHOST_STATUS_NAME(eOk)
        CADHOST_STATUS_NAME(eNotImplemented)
        CADHOST_STATUS_NAME(eNotApplicable)
        CADHOST_STATUS_NAME(eInvalidInput)
        CADHOST_STATUS_NAME(eOutOfMemory)
        CADHOST_STATUS_NAME(eInvalidIndex)
        CADHOST_STATUS_NAME(eKeyNotFound)
        CADHOST_STATUS_NAME(eDuplicateKey)
        CADHOST_STATUS_NAME(eInvalidKey)
        CADHOST_STATUS_NAME(eNullObjectId)
        CADHOST_STATUS_NAME(eNullObjectPointer)
        CADHOST_STATUS_NAME(eNotInDatabase)
        CADHOST_STATUS_NAME(eAlreadyInDb)
        CADHOST_STATUS_NAME(eWrongDatabase)
        CADHOST_STATUS_NAME(eUnknownHandle)
        CADHOST_STATUS_NAME(eHandleInUse)
        CADHOST_STATUS_NAME(eNoDatabase)
        CADHOST_STATUS_NAME(eNotThatKindOfClass)
        CADHOST_STATUS_NAME(eWasErased)
        CADHOST_STATUS_NAME(eWasNotErased)
        CADHOST_STATUS_NAME(ePermanentlyErased)
        CADHOST_STATUS_NAME(eWasOpenForRead)
        CADHOST_STATUS_NAME(eWasOpenForWrite)
        CADHOST_STATUS_NAME(eWasOpenForNotify)
        CADHOST_STATUS_NAME(eWasNotOpenForWrite)
        CADHOST_STATUS_NAME(eWasNotOpenForRead)
        CADHOST_STATUS_NAME(eNotOpen)
        CADHOST_STATUS_NAME(eAtMaxReaders)
        CADHOST_STATUS_NAME(eHadMultipleReaders)
        CADHOST_STATUS_NAME(eObjectsStillAlive)
        CADHOST_STATUS_NAME(eModuleNotLoaded)
        CADHOST_STATUS_NAME(eModuleLoadFailed)
        CADHOST_STATUS_NAME(eNoUndoGroup)
        CADHOST_STATUS_NAME(eNothingToUndo)
        CADHOST_STATUS_NAME(eSelfReference)
        CADHOST_STATUS_NAME(eInvalidColorIndex)
        CADHOST_STATUS_NAME(eEndOfFile)
        CADHOST_STATUS_NAME(eFilerError)
        CADHOST_STATUS_NAME(eFileAccessError)
        CADHOST_STATUS_NAME(eFileNotFound)
        CADHOST_STATUS_NAME(eBadFileHeader)
        CADHOST_STATUS_NAME(eCorruptRecord)
        CADHOST_STATUS_NAME(eUnknownClass)
        CADHOST_STATUS_NAME(eBadDxfSequence)
        CADHOST_STATUS_NAME(eMakeMeProxy)
#undef CADHOST_STATUS_NAME
    }
    // Reached for any value with no case, for example an integer cast to ErrorStatus that no
    // enumerator has.
    return "eUnknownStatus";
}
}  // namespace Acad
