// shear-reference-check: random positions designed with the program's calculation libraries, their
// concrete shear proofs held to the reference of ACI 318 17.5.2 and 17.5.3 (tools/shear_reference_check.h).
// Libraries and catalogue are those installed beside the program.
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "tools/shear_reference_check.h"

DOVETTA_FILE_VERSION("1.0.0.0");

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    return tools::RunShearReferenceCommand(arguments, platform::TProgramPaths::Current(), std::cout,
                                           std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "shear-reference-check: " << e.what() << "\n";
    return 2;
  }
}
