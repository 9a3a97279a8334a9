// dovetta-calc: designs the anchors of a project file with the program's calculation libraries, or checks
// hand-written calculation documents with them (tools/design_run.h). Libraries and catalogue are those
// installed beside the program. The report's anchor picture is drawn off screen by the picture library
// bin/lib/ReportPicture.so, so --report needs no display and the command links no Qt Gui or OpenGL;
// without that library the report goes out without its picture and says so.
#include <iostream>
#include <string>
#include <vector>

#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "report/anchor/picture_library.h"
#include "tools/design_run.h"

DOVETTA_FILE_VERSION("1.0.0.0");

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    // The maker's anchor names, as the window shows them.
    core::RegisterFenwaAnchorTypesToStr();
    const platform::TProgramPaths& paths = platform::TProgramPaths::Current();
    auto drawer = report::LibraryPictureDrawer(paths.LibraryFolder(), [](const std::string& aMessage) {
      std::cerr << "dovetta-calc: the report goes without its anchor picture: " << aMessage << "\n";
    });
    return tools::RunDesignCommand(arguments, paths, std::cout, std::cerr, std::move(drawer));
  } catch (const std::exception& e) {
    std::cerr << "dovetta-calc: " << e.what() << "\n";
    return 1;
  }
}
