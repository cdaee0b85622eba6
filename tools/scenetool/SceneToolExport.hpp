// scenetool export IN OUT.png [--scale S] [--transparent] [--padding P] and
// scenetool export IN OUT.svg [--no-fonts] [--transparent] [--padding P]: the whole drawing exported
// through the format registry, the format chosen by OUT's extension, written atomically.
#pragma once

namespace vantiro {

class Executor;

namespace SceneToolExport {

// argv[2] is IN, argv[3] OUT; the options follow. 0 on success, 1 on a failed export, 2 on bad usage.
// Loads and prepares on the tool's threads.
int run(int argc, char** argv, Executor& executor);

} // namespace SceneToolExport

} // namespace vantiro
