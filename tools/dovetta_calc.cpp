// dovetta-calc: designs the anchors of a project file with the program's calculation libraries, or checks
// hand-written calculation documents with them (tools/design_run.h). Libraries and catalogue are those
// installed beside the program. The report's anchor picture is drawn off screen, so --report needs no
// display.
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "report/picture/report_picture.h"
#include "tools/design_run.h"

DOVETTA_FILE_VERSION("1.0.0.0");

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    return tools::RunDesignCommand(arguments, platform::TProgramPaths::Current(), std::cout, std::cerr,
                                   report::AnchorPictureDrawer());
  } catch (const std::exception& e) {
    std::cerr << "dovetta-calc: " << e.what() << "\n";
    return 1;
  }
}
