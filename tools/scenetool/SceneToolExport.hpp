// scenetool export IN OUT.png [--scale S] [--transparent] [--padding P]: the whole drawing exported as
// PNG through the PNG backend, written atomically.
#pragma once

namespace vantiro {

namespace SceneToolExport {

// argv[2] is IN, argv[3] OUT; the options follow. 0 on success, 1 on a failed export, 2 on bad usage.
int run(int argc, char** argv);

} // namespace SceneToolExport

} // namespace vantiro
