// The entries of bin/lib/Print.so (report/content/print_library_abi.h). The library keeps the trees of
// the report being built between the calls; every entry catches everything and leaves the text of a
// failure for PrintGetLastErrorText. Without a QGuiApplication in the process (the command line) it
// makes one of its own on the offscreen platform, which lives until the process ends.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "foundation/c_entry.h"
#include "report/content/print_library_abi.h"
#include "report/print/report_archive.h"
#include "report/print/report_layout.h"
#include "report/print/tree/print_tree.h"

namespace {

using namespace print;

// Every field is read and written only under FEntry's lock.
struct TLibraryState {
  // Holds the lock and the last error text together: Guarded runs an entry's body through it, and
  // PrintGetLastErrorText hands the text out from it.
  foundation::TCEntryLastError FEntry;
  std::int32_t FMasterReportID = 0;
  TPrintOptions FOptions;
  std::vector<TStaticModule> FStatics;
  // Without a value until CreatePipelines succeeds. That differs from an empty list, which
  // GetReport would accept and lay out.
  std::optional<std::vector<TPrintBlock>> FPipelines;
};

TLibraryState& State() {
  static TLibraryState state;
  return state;
}

// Qt allows one application object per process, so an existing QGuiApplication is used as it is,
// and a plain QCoreApplication makes the answer false because no second object can be added beside
// it.
bool EnsureGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) return true;
  if (QCoreApplication::instance() != nullptr) return false;
  // QGuiApplication keeps references to argc and argv for its whole life, so these are static, and
  // the strings are writable arrays because argv takes non-const pointers.
  static int argc = 3;
  static char arg0[] = "Print.so", arg1[] = "-platform", arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  return application != nullptr;
}

// The copy comes from malloc because the caller gives it back through PrintFreeMemory, which calls
// free; memory from new must not be handed out this way.
char* CopyToMalloc(const char* aData, std::size_t aSize) {
  return foundation::CheckedMallocCopy(std::string_view(aData, aSize));
}

// Runs aBody under the library's lock; every exception becomes the entry's result and its text.
template <typename Body>
std::int32_t Guarded(Body&& aBody) {
  TLibraryState& state = State();
  return state.FEntry.Run([&]() -> std::int32_t { return aBody(state); },
                          [](std::string_view, const std::exception* aError) -> std::int32_t {
                            // A tree that does not read is told apart from every other failure.
                            // When aError is null the cast gives null too, so the result is
                            // prInternal.
                            return dynamic_cast<const EPrintTreeError*>(aError) != nullptr
                                       ? report::prDamagedTree
                                       : report::prInternal;
                          },
                          std::int32_t{report::prInternal});
}

// Null with size 0 passes as an empty tree; null with a size throws, which Guarded turns into
// prDamagedTree. The span only points into the caller's buffer, so it must not be stored in the
// state.
std::span<const std::uint8_t> Bytes(const std::uint8_t* aData, std::size_t aSize) {
  if (aData == nullptr && aSize > 0) throw EPrintTreeError("No tree was given");
  return {aData, aSize};
}

}  // namespace

// Starts a new report: what earlier calls left is dropped, so GetReport answers prWrongOrder until
// CreatePipelines has succeeded again.
DOVETTA_C_ENTRY void SetMasterReportID(std::int32_t aMasterReportID) {
  Guarded([&](TLibraryState& aState) {
    aState.FMasterReportID = aMasterReportID;
    aState.FOptions = {};
    aState.FStatics.clear();
    aState.FPipelines.reset();
    return report::prOk;
  });
}

DOVETTA_C_ENTRY std::int32_t SetOptions(const std::uint8_t* aData, std::size_t aSize) {
  return Guarded([&](TLibraryState& aState) {
    InstallPrintTreeMessageSink();
    // If reading throws, the assignment does not happen and the earlier options stay.
    aState.FOptions = ReadOptions(Bytes(aData, aSize));
    return report::prOk;
  });
}

DOVETTA_C_ENTRY std::int32_t AssignStaticValues(const std::uint8_t* aData, std::size_t aSize) {
  return Guarded([&](TLibraryState& aState) {
    InstallPrintTreeMessageSink();
    aState.FStatics = ReadStaticValues(Bytes(aData, aSize));
    return report::prOk;
  });
}

DOVETTA_C_ENTRY std::int32_t CreatePipelines(const std::uint8_t* aData, std::size_t aSize) {
  return Guarded([&](TLibraryState& aState) {
    InstallPrintTreeMessageSink();
    // Cleared before reading, so that a tree that fails to read leaves no pipelines and GetReport
    // cannot lay out the previous ones.
    aState.FPipelines.reset();
    aState.FPipelines = ReadPipelines(Bytes(aData, aSize));
    return report::prOk;
  });
}

DOVETTA_C_ENTRY std::int32_t GetPictureDimensions(const char* aModule, const char* aPicture,
                                                  std::int32_t* aHeight, std::int32_t* aWidth) {
  return Guarded([&](TLibraryState& aState) -> std::int32_t {
    if (aModule == nullptr || aPicture == nullptr || aHeight == nullptr || aWidth == nullptr)
      return report::prBadArgument;
    const std::string module = aModule, picture = aPicture;
    const QSizeF page = PaperSizePoints(aState.FOptions.FPaperSize);
    // 85 is the two side margins of 42.5 points. The paper comes from the options, so SetOptions
    // has to run before this for its paper to count: Letter, 612 points wide, gives 527.
    const auto bodyWidth = static_cast<std::int32_t>(page.width() - 85);
    // Sizes are in points. The formula pictures get a quarter of the body's width in whole
    // numbers, so 527 gives 131.
    if (module == "Common" && picture == "Bild_Bild") {
      *aWidth = bodyWidth, *aHeight = 300;
    } else if (module == "Common" &&
               (picture == "EingabeWerte_Formel" || picture == "Formel_Bild" ||
                picture == "EingabeWerteHor_FormelLinks" || picture == "EingabeWerteHor_FormelRechts")) {
      *aWidth = bodyWidth / 4, *aHeight = 14;
    } else if (module == "Master" && (picture == "Header_Logo" || picture == "Footer_Logo")) {
      *aWidth = 140, *aHeight = 60;
    } else {
      // A returned code brings no exception whose text could be kept, so the text is set by hand.
      // The caller's height and width stay untouched.
      aState.FEntry.Set("No picture \"" + picture + "\" in module \"" + module + "\"");
      return report::prUnknownPicture;
    }
    return report::prOk;
  });
}

DOVETTA_C_ENTRY std::int32_t GetReport(std::uint8_t** aData, std::size_t* aSize) {
  return Guarded([&](TLibraryState& aState) -> std::int32_t {
    if (aData == nullptr || aSize == nullptr) return report::prBadArgument;
    *aData = nullptr, *aSize = 0;
    if (!aState.FPipelines) {
      aState.FEntry.Set("No pipelines were handed over before the report was asked for");
      return report::prWrongOrder;
    }
    if (!EnsureGuiApplication()) {
      aState.FEntry.Set("The report library needs a graphical application object for its fonts");
      return report::prInternal;
    }
    // The pipelines are only read here, not used up, so the report can be asked for again without
    // handing them over anew.
    const QByteArray archive =
        WriteReportArchive(LayoutReport(aState.FOptions, aState.FStatics, *aState.FPipelines));
    if (archive.isEmpty()) {
      aState.FEntry.Set("The report archive could not be written");
      return report::prInternal;
    }
    *aData = reinterpret_cast<std::uint8_t*>(
        CopyToMalloc(archive.constData(), static_cast<std::size_t>(archive.size())));
    *aSize = static_cast<std::size_t>(archive.size());
    return report::prOk;
  });
}

// Works from the given archive alone and needs none of the trees, so it can be called without a
// report being built.
DOVETTA_C_ENTRY std::int32_t ArchiveToPdf(const std::uint8_t* aArchive, std::size_t aSize, const char* aTitle,
                                          std::uint8_t** aPdf, std::size_t* aPdfSize) {
  return Guarded([&](TLibraryState& aState) -> std::int32_t {
    // Exactly 1 << 30 bytes, 1073741824, still passes; one more is refused before the archive is
    // copied.
    if (aArchive == nullptr || aPdf == nullptr || aPdfSize == nullptr || aSize > (1U << 30))
      return report::prBadArgument;
    *aPdf = nullptr, *aPdfSize = 0;
    if (!EnsureGuiApplication()) {
      aState.FEntry.Set("The report library needs a graphical application object for its fonts");
      return report::prInternal;
    }
    const auto archive =
        ReadReportArchive(QByteArray(reinterpret_cast<const char*>(aArchive), static_cast<qsizetype>(aSize)));
    if (!archive) {
      aState.FEntry.Set("The report archive is damaged");
      return report::prDamagedTree;
    }
    // The title is read as UTF-8, and a null title counts as an empty one.
    const QByteArray pdf = ReportArchiveToPdf(*archive, QString::fromUtf8(aTitle != nullptr ? aTitle : ""));
    if (pdf.isEmpty()) {
      aState.FEntry.Set("The PDF could not be written");
      return report::prInternal;
    }
    *aPdf =
        reinterpret_cast<std::uint8_t*>(CopyToMalloc(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    *aPdfSize = static_cast<std::size_t>(pdf.size());
    return report::prOk;
  });
}

// Never writes a file: null arguments give prBadArgument, all others prInternal with the reason as
// text.
DOVETTA_C_ENTRY std::int32_t CreateConstFile(const char* aModule, const char* aFilePath) {
  return Guarded([&](TLibraryState& aState) -> std::int32_t {
    if (aModule == nullptr || aFilePath == nullptr) return report::prBadArgument;
    aState.FEntry.Set("The report library keeps no constant files");
    return report::prInternal;
  });
}

DOVETTA_C_ENTRY std::int32_t GetModuleList(char** aText) {
  return Guarded([&](TLibraryState&) -> std::int32_t {
    if (aText == nullptr) return report::prBadArgument;
    // The same two modules GetPictureDimensions knows, each name ended by a line feed. The size
    // passed on leaves out the closing zero: 14 bytes.
    static constexpr char cModules[] = "Master\nCommon\n";
    *aText = CopyToMalloc(cModules, sizeof cModules - 1);
    return report::prOk;
  });
}

// There is one text for the whole process, so it should be fetched right after the failing call,
// before another failure replaces it.
DOVETTA_C_ENTRY std::int32_t PrintGetLastErrorText(char** aText) {
  return State().FEntry.HandOut(aText, std::int32_t{report::prOk}, std::int32_t{report::prBadArgument},
                                std::int32_t{report::prInternal});
}

// Touches no shared state and so takes no lock; null is allowed, as for free.
DOVETTA_C_ENTRY void PrintFreeMemory(void* aMemory) {
  std::free(aMemory);
}
