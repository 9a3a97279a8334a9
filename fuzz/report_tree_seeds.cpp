// Writes the seeds of the report-tree fuzz target into the folder given: the three trees as the
// program's containers build them, each behind the byte that chooses its reader.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "report/content/print_data.h"

namespace {

// aReader has to agree with the switch in the fuzz target, which takes the first byte modulo 3: 0
// reads options, 1 static values and 2 pipelines. The stream follows that byte directly with no
// length in between, because the target hands everything after it to the reader.
void Write(const std::filesystem::path& aFile, std::uint8_t aReader, uniobject::TUniversalList& aTree) {
  uniobject::TUniStreamBytes bytes;
  aTree.SaveTo_ExternMemoryStream(bytes, false, "", 17);
  // Binary mode keeps the stream byte for byte; in text mode Windows would write each 0x0A as two
  // bytes and the reader would see a damaged tree.
  std::ofstream file(aFile, std::ios::binary);
  file.put(static_cast<char>(aReader));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: report_tree_seeds FOLDER\n";
    return 2;
  }
  // The folder must exist already, as std::ofstream creates files but no directories. Seeds of an
  // earlier run with the same names are overwritten.
  const std::filesystem::path folder = argv[1];
  report::TOptionList options;
  options.SetHeadlineBGColor(0x653800);
  options.SetStartPageNumber(1);
  options.SetDisplayTitelblatt(true);
  options.SetPaperSize(1);
  Write(folder / "seed-options", 0, options.UniList());

  report::TStaticDataContainer statics(nullptr);
  statics.AddModule("Master");
  statics.AddText("Header_Projekt", "Bridge 7");
  statics.AddPicture("Header_Logo", uniobject::TUniPicture{{0x89, 'P', 'N', 'G'}, 1});
  Write(folder / "seed-static", 1, statics.UniList());

  report::TPipeDataContainer data(nullptr);
  data.OpenContainer("Common");
  data.AddSubReport("Common", "SubReport_H1");
  data.SetStaticText("H1_Text", "Material");
  data.AddToContainer();
  data.AddSubReport("Common", "SubReport_Eingabewerte");
  for (const char* field : {"Eingabewerte_Header", "Eingabewerte_Label", "Eingabewerte_Wert"})
    data.AddField(field, report::TFieldDataType::dtText);
  data.AddField("EingabeWerte_Formel", report::TFieldDataType::dtFormula);
  data.AddValues({"Hormigon", "Espesor", "200"});
  data.AddToContainer();
  data.CloseContainer();
  data.AddSubReport("Common", "SubReport_NachweisTabelle");
  data.SetFormel("NachweisTabelle_HeadFormelzeichen1", "{N}_{ua}");
  data.AddSubReport("Common", "SubReport_PageBreak");
  Write(folder / "seed-pipelines", 2, data.UniList());
  return 0;
}
