/*
 * Tests the runtime class layer: the system registry and its class, service and linker entries,
 * class records with parent resolution and factories, service registration, abort, heap fault
 * injection, and loading modules through the dynamic linker. The linker tests load a probe module
 * from PROBE_MODULE_PATH and read its exported message counters and app id through dlsym to see
 * which messages reached it. Class records, services and loaded modules are process-wide, so each
 * test removes what it registered or loaded before it ends.
 */
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/db/curve.h"
#include "host/db/line.h"
#include "host/rx/dynamic_linker.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/heap.h"
#include "host/ut/wide_format.h"

namespace {
// The factory given to TestChild, so that create() on that class makes an AcDbLine whatever the
// class is named.
AcRxObject* makeLine() { return new AcDbLine; }
}

TEST(RuntimeClasses, TheRegistryHoldsItsThreeEntriesAndTheHostClasses)
{
    // The registry holds the class dictionary, the service dictionary and the dynamic linker under
    // fixed names, and each is checked by casting to its type.
    AcRxDictionary* registry = acrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(AcRxDictionary::cast(registry->at(L"ClassDictionary")), nullptr);
    EXPECT_NE(AcRxDictionary::cast(registry->at(L"ServiceDictionary")), nullptr);
    EXPECT_NE(AcRxDynamicLinker::cast(registry->at(L"DynamicLinker")), nullptr);
    AcRxClass* curve = acrxFindAcRxClass(L"AcDbCurve");
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isDerivedFrom(acrxFindAcRxClass(L"AcDbEntity")));
    EXPECT_TRUE(curve->isDerivedFrom(acrxFindAcRxClass(L"AcDbObject")));
    EXPECT_FALSE(acrxFindAcRxClass(L"AcDbEntity")->isDerivedFrom(curve));
    // isDerivedFrom answers false for a null class instead of failing.
    EXPECT_FALSE(curve->isDerivedFrom(nullptr));
}

TEST(RuntimeClasses, NewClassesResolveTheirParentsAndCastFollowsTheTree)
{
    // The parent name is held only by name until it is resolved, so myParent stays null while
    // TestParent is unregistered.
    AcRxClass* child = newAcRxClass(L"TestChild", L"TestParent", 1, 0, 3071, makeLine, L"TESTCHILD", L"app");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->myParent(), nullptr) << "the parent is not registered yet";
    AcRxClass* parent = newAcRxClass(L"TestParent", L"AcDbCurve", 1, 0, 0, nullptr);
    // Registering a name again returns the existing record and does not change its parent; after
    // the build below the parent is still TestParent and not AcDbCurve.
    EXPECT_EQ(newAcRxClass(L"TestChild", L"AcDbCurve", 1, 0, 0, nullptr), child) << "one record per name";
    // Links each record to its parent by name, so TestChild now finds TestParent and, through it,
    // AcDbCurve.
    acrxBuildClassHierarchy();
    EXPECT_EQ(child->myParent(), parent);
    EXPECT_TRUE(child->isDerivedFrom(AcDbCurve::desc()));
    EXPECT_EQ(child->proxyFlags(), 3071);
    EXPECT_STREQ(child->dxfName(), L"TESTCHILD");
    // create() runs the registered factory, so the object made is a line and AcDbLine::cast
    // accepts it.
    AcRxObject* made = child->create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(AcDbLine::cast(made), nullptr);
    EXPECT_EQ(AcDbLine::cast(nullptr), nullptr);
    delete made;
    deleteAcRxClass(child);
    deleteAcRxClass(parent);
    // Deleting a class record also removes it from lookup by name.
    EXPECT_EQ(acrxFindAcRxClass(L"TestChild"), nullptr);
}

TEST(RuntimeClasses, ServicesAreRegisteredOnce)
{
    EXPECT_FALSE(acrxServiceIsRegistered(L"testService"));
    AcRxObject* first = acrxRegisterService(L"testService");
    // A second registration under the same name returns the first service object.
    EXPECT_EQ(acrxRegisterService(L"testService"), first);
    EXPECT_TRUE(acrxServiceIsRegistered(L"testService"));
    // remove returns the entry it took out and the caller deletes it; removing a name that is
    // absent returns null.
    delete acrxServiceDictionary()->remove(L"testService");
    EXPECT_FALSE(acrxServiceIsRegistered(L"testService"));
    EXPECT_EQ(acrxServiceDictionary()->remove(L"testService"), nullptr);
}

TEST(RuntimeClasses, AbortPrintsItsMessageAndExits)
{
    // acrx_abort exits with code 70, the same code as the default access-violation handler.
    EXPECT_EXIT(acrx_abort(L"Class mismatch"), ::testing::ExitedWithCode(70), "Class mismatch");
}

TEST(HostHeap, AFailedAllocationAnswersNull)
{
    // Fault injection: exactly the next allocation fails, and the one after it succeeds.
    cadhostFailNextHeapAllocations(1);
    EXPECT_EQ(acHeapAlloc(nullptr, 16), nullptr);
    void* p = acHeapAlloc(nullptr, 16);
    EXPECT_NE(p, nullptr);
    acHeapFree(nullptr, p);
}

TEST(DynamicLinker, LoadsAModuleSendsItsMessagesAndRefusesUnloadWhileItsObjectsLive)
{
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    std::wstring path = cadhostFromUtf8(PROBE_MODULE_PATH);
    ASSERT_TRUE(linker->loadModule(path.c_str())) << cadhostToUtf8(linker->lastError());
    // RTLD_NOLOAD returns the module the linker already loaded without loading it again; the
    // reference it adds is released by dlclose below.
    void* handle = dlopen(PROBE_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // The probe exports its count of each message, indexed by the AcRx message value, together
    // with the app id it was given.
    auto* counts = static_cast<int*>(dlsym(handle, "probeMessageCounts"));
    void** appId = static_cast<void**>(dlsym(handle, "probeAppId"));
    EXPECT_EQ(counts[AcRx::kInitAppMsg], 1);
    EXPECT_NE(*appId, nullptr) << "the module gets its handle with the initialise message";
    EXPECT_TRUE(linker->isAppMDIAware(path.c_str()));
    // A repeated load succeeds without sending the initialise message again.
    EXPECT_TRUE(linker->loadModule(path.c_str())) << "a second load is a no-op";
    EXPECT_EQ(counts[AcRx::kInitAppMsg], 1);

    linker->sendMessageToModules(AcRx::kLoadDwgMsg);
    EXPECT_EQ(counts[AcRx::kLoadDwgMsg], 1);

    AcRxObject* alive = acrxFindAcRxClass(L"ProbeEntity")->create();
    // Unload is refused while an instance of a class the module registered is alive, the error
    // names that class, and the module gets no unload message.
    EXPECT_FALSE(linker->unloadModule(path.c_str()));
    EXPECT_NE(linker->lastError().find(L"ProbeEntity"), std::wstring::npos);
    EXPECT_EQ(counts[AcRx::kUnloadAppMsg], 0);
    delete alive;
    // Once the instance is deleted the unload succeeds and takes away the module's class and its
    // probe service, so a second unload fails.
    EXPECT_TRUE(linker->unloadModule(path.c_str()));
    dlclose(handle);
    EXPECT_EQ(acrxFindAcRxClass(L"ProbeEntity"), nullptr);
    EXPECT_FALSE(acrxServiceIsRegistered(L"probe"));
    EXPECT_FALSE(linker->unloadModule(path.c_str()));
}

TEST(DynamicLinker, AMissingFileIsAClearFailure)
{
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    EXPECT_FALSE(linker->loadModule(L"/nonexistent/module.dbx"));
    EXPECT_FALSE(linker->lastError().empty());
}

TEST(DynamicLinker, RefusesAModuleWhoseClassAnotherModuleRegistered)
{
    // A second copy of the probe under another name registers the same class name.
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    // The process id in the file name keeps runs in parallel from sharing one copy.
    std::filesystem::path copy = std::filesystem::temp_directory_path() / ("probe-copy-" + std::to_string(getpid()) + ".dbx");
    std::filesystem::copy_file(PROBE_MODULE_PATH, copy, std::filesystem::copy_options::overwrite_existing);
    std::wstring first = cadhostFromUtf8(PROBE_MODULE_PATH);
    std::wstring second = cadhostFromUtf8(copy.string());
    ASSERT_TRUE(linker->loadModule(first.c_str())) << cadhostToUtf8(linker->lastError());
    AcRxClass* owned = acrxFindAcRxClass(L"ProbeEntity");
    ASSERT_NE(owned, nullptr);

    // The copy registers the same class name, so its load is refused and the first module stays
    // the only one loaded, keeping its class record.
    EXPECT_FALSE(linker->loadModule(second.c_str()));
    const std::wstring& why = linker->lastError();
    EXPECT_NE(why.find(L"ProbeEntity"), std::wstring::npos) << cadhostToUtf8(why);
    EXPECT_NE(why.find(first), std::wstring::npos) << "names the module that registered it: " << cadhostToUtf8(why);
    // The refusal message is a single line that names both the class and the module that
    // registered it.
    EXPECT_EQ(why.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(linker->loadedModules(), std::vector<std::wstring>{first});
    EXPECT_EQ(acrxFindAcRxClass(L"ProbeEntity"), owned) << "the first module keeps its class record";

    EXPECT_TRUE(linker->unloadModule(first.c_str()));
    EXPECT_EQ(acrxFindAcRxClass(L"ProbeEntity"), nullptr);
    std::filesystem::remove(copy);
}
