// dxflib's parser on a DXF file, as a program of its own, so that scripts/bench-commands can time
// it end to end beside ours: every group is handed to an adapter that only counts.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <string>

namespace {
struct CountingAdapter : DL_CreationAdapter {
    size_t groups = 0;
    void processCodeValuePair(unsigned int, const std::string&) override { ++groups; }
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxflib_parse FILE.dxf\n");
        return 2;
    }
    // By name: dxflib's stream reader does not hand the groups to processCodeValuePair.
    CountingAdapter adapter;
    DL_Dxf dxf;
    if (!dxf.in(std::string(argv[1]), &adapter)) {
        std::fprintf(stderr, "dxflib_parse: %s cannot be read\n", argv[1]);
        return 1;
    }
    std::printf("%zu groups\n", adapter.groups);
    return adapter.groups ? 0 : 1;
}
