// design-property-check: random positions the window would accept, each designed with the program's
// calculation libraries next to a related position, the two compared anchor by anchor and proof by
// proof (tools/design_properties.h). Each failing pair is printed and written as two project files that
// dovetta-calc designs. Libraries and catalogue are those installed beside the program.
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "tools/design_properties.h"

DOVETTA_FILE_VERSION("1.0.0.0");

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    return tools::RunPropertyCommand(arguments, platform::TProgramPaths::Current(), std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "design-property-check: " << e.what() << "\n";
    return 2;
  }
}
