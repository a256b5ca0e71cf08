#pragma once
// Status codes returned across the host and module interfaces. Values other than eOk (0),
// eInvalidInput (3), eInvalidColorIndex (151) and eMakeMeProxy (301) are this host's own.

namespace Acad {
enum ErrorStatus {
    eOk = 0,
    eNotImplemented = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eInvalidIndex = 7,
    eKeyNotFound = 20,
    eDuplicateKey = 21,
    eInvalidKey = 22,
    eNullObjectId = 30,
    eNullObjectPointer = 31,
    eNotInDatabase = 32,
    eAlreadyInDb = 33,
    eWrongDatabase = 34,
    eUnknownHandle = 35,
    eHandleInUse = 36,
    eNoDatabase = 37,
    eNotThatKindOfClass = 40,
    eWasErased = 41,
    eWasNotErased = 42,
    ePermanentlyErased = 43,
    eWasOpenForRead = 50,
    eWasOpenForWrite = 51,
    eWasOpenForNotify = 52,
    eWasNotOpenForWrite = 53,
    eWasNotOpenForRead = 54,
    eNotOpen = 55,
    eAtMaxReaders = 56,
    eHadMultipleReaders = 57,
    eObjectsStillAlive = 60,
    eModuleNotLoaded = 61,
    eModuleLoadFailed = 62,
    eNoUndoGroup = 70,
    eNothingToUndo = 71,
    eSelfReference = 80,
    eInvalidColorIndex = 151,
    eEndOfFile = 200,
    eFilerError = 201,
    eFileAccessError = 202,
    eFileNotFound = 203,
    eBadFileHeader = 204,
    eCorruptRecord = 205,
    eUnknownClass = 206,
    eBadDxfSequence = 207,
    eMakeMeProxy = 301,
};

// A readable name for messages, for example "eWasOpenForRead".
const char* statusName(ErrorStatus es);
}  // namespace Acad

namespace AcRx {
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
};
enum AppRetCode {
    kRetOK = 0,
    kRetError = 3,
};
}  // namespace AcRx
