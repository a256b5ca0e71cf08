/*
 * Prints a table of every class in the runtime class dictionary, sorted by name, giving each one's
 * parent, DXF name, proxy flags and application. It then prints one line with the service
 * dictionary's keys. A missing parent or an empty DXF or application name is shown as "-".
 */
#include "app/classes_command.h"

#include "app/console.h"

#include <algorithm>
#include <cstdio>

#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/wide_format.h"

int runClassesCommand(Console& console)
{
    AcRxDictionary* classes = acrxClassDictionary();
    std::vector<std::wstring> names = classes->keys();
    std::sort(names.begin(), names.end());
    console.answerf("%-28s %-28s %-14s %-6s %s\n", "class", "parent", "DXF name", "proxy", "application");
    for (const std::wstring& name : names) {
        // An entry that comes back null is skipped rather than printed.
        auto* cls = static_cast<AcRxClass*>(classes->at(name.c_str()));
        if (!cls)
            continue;
        console.answerf("%-28s %-28s %-14s %-6d %s\n", cadhostToUtf8(cls->name()).c_str(),
                    cls->myParent() ? cadhostToUtf8(cls->myParent()->name()).c_str() : "-",
                    *cls->dxfName() ? cadhostToUtf8(cls->dxfName()).c_str() : "-", cls->proxyFlags(),
                    *cls->appName() ? cadhostToUtf8(cls->appName()).c_str() : "-");
    }
    // Services are printed in the order the dictionary gives its keys; unlike the classes, they
    // are not sorted.
    std::vector<std::wstring> services = acrxServiceDictionary()->keys();
    console.answerf("\nservices:");
    for (const std::wstring& s : services)
        console.answerf(" %s", cadhostToUtf8(s).c_str());
    console.answerf("\n");
    return 0;
}
