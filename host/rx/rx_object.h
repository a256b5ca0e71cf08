#pragma once
#include "host/rx/error_status.h"

class AcRxClass;

// Root of every runtime-typed object: the host asks isA() and walks the class tree.
class AcRxObject {
public:
    virtual ~AcRxObject() = default;

    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
    virtual AcRxClass* isA() const;

    bool isKindOf(const AcRxClass* aClass) const;
    virtual AcRxObject* clone() const { return nullptr; }
    virtual Acad::ErrorStatus copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }
    virtual bool isEqualTo(const AcRxObject* other) const { return other == this; }
};

// Declares the runtime-type members of a host class; CADHOST_RX_DEFINE gives their bodies.
#define CADHOST_RX_DECLARE(ClassName)                                                   \
public:                                                                                 \
    static AcRxClass* desc();                                                           \
    static ClassName* cast(const AcRxObject* inPtr)                                     \
    {                                                                                   \
        return (inPtr && inPtr->isKindOf(ClassName::desc()))                            \
                   ? static_cast<ClassName*>(const_cast<AcRxObject*>(inPtr))            \
                   : nullptr;                                                           \
    }                                                                                   \
    AcRxClass* isA() const override;

#define CADHOST_RX_DEFINE(ClassName, ParentName, DxfName, Factory)                       \
    AcRxClass* ClassName::desc()                                                        \
    {                                                                                   \
        cadhostEnsureRuntime();                                                         \
        static AcRxClass* cls = cadhostRegisterHostClass(L## #ClassName, ParentName::desc(), \
                                                         DxfName, Factory);             \
        return cls;                                                                     \
    }                                                                                   \
    AcRxClass* ClassName::isA() const { return ClassName::desc(); }

using AcRxPseudoConstructor = AcRxObject* (*)();
// Builds the system registry on first use; class records are made only after it exists.
void cadhostEnsureRuntime();
// Registers one of the host's own classes in the class dictionary (used by CADHOST_RX_DEFINE).
AcRxClass* cadhostRegisterHostClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName,
                                    AcRxPseudoConstructor factory);
