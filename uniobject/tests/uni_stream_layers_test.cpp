#include "uniobject/uni_stream_layers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "uniobject/property_list.h"
#include "uniobject/tests/uni_test_fixture.h"
#include "uniobject/uni_packers.h"
#include "uniobject/uniobject_error.h"
#include "uniobject/universal_list.h"

namespace uniobject {
namespace {

using TUniStreamLayersTest = test::TUniTest;

const std::string cLayerFailure =
    "Beim Entschlüsseln bzw. Entpacken des Streams ist ein Fehler aufgetreten.\n";

// A tree with repeated names, so that packing has something to find.
void FillTree(TUniversalList& aList) {
  for (int i = 0; i < 40; ++i) {
    TUniversalObject* row =
        aList.NewItem(-2 - i, 0, 7, "Nachweis Stahlversagen unter Zug " + std::to_string(i));
    row->PrepareChildList().NewItem(-1000 - i, 0, 8, "Zeile Überschrift");
  }
}

TUniStreamBytes PlainStream(const TUniversalList& aList) {
  TUniStreamBytes bytes;
  EXPECT_TRUE(const_cast<TUniversalList&>(aList).SaveTo_ExternMemoryStream(bytes, false, "", 17));
  return bytes;
}

TUniStreamBytes Bytes(const std::string& aText) {
  return {aText.begin(), aText.end()};
}

TEST_F(TUniStreamLayersTest, EveryPackerAndPasswordReadsBackTheSameTree) {
  TUniversalList source;
  FillTree(source);
  const TUniStreamBytes plain = PlainStream(source);
  const TUniListPackerMode savedMode = UniListPackerMode();
  struct TCase {
    TUniListPackerMode FMode;
    bool FUsePacker;
    const char* FPassword;
  };
  const TCase cases[] = {
      {TUniListPackerMode::pmFast, true, ""},       {TUniListPackerMode::pmGood, true, ""},
      {TUniListPackerMode::pmAuto, true, ""},       {TUniListPackerMode::pmFast, false, "geheim"},
      {TUniListPackerMode::pmFast, true, "geheim"}, {TUniListPackerMode::pmGood, true, "Schlüssel"},
      {TUniListPackerMode::pmFast, false, "x"},     {TUniListPackerMode::pmGood, true, "a long pass phrase"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.FPassword) + (c.FUsePacker ? " packed" : ""));
    UniListPackerMode() = c.FMode;
    TUniStreamBytes stream;
    ASSERT_TRUE(source.SaveTo_ExternMemoryStream(stream, c.FUsePacker, c.FPassword, 17));
    EXPECT_NE(stream, plain);
    if (c.FUsePacker) {
      EXPECT_LT(stream.size(), plain.size());  // the names repeat forty times
    }
    TUniversalList copy;
    ASSERT_TRUE(copy.LoadFrom_ExternMemoryStream(stream, c.FPassword)) << LastMessage();
    EXPECT_EQ(copy.CountOfAllObjects(), 80);
    EXPECT_EQ(PlainStream(copy), plain);
  }
  UniListPackerMode() = savedMode;
}

TEST_F(TUniStreamLayersTest, PackedStreamsStartWithTheirPackersIdentifier) {
  TUniversalList source;
  FillTree(source);
  const TUniListPackerMode savedMode = UniListPackerMode();
  EXPECT_EQ(savedMode, TUniListPackerMode::pmFast);  // the fast method after start
  for (const auto& [mode, id] :
       {std::pair{TUniListPackerMode::pmFast, TUniStreamBytes{0x57, 0x52, 0x5A, 0x4C}},
        std::pair{TUniListPackerMode::pmGood, TUniStreamBytes{0x21, 0x48, 0x5A, 0x4C}}}) {
    UniListPackerMode() = mode;
    TUniStreamBytes stream;
    ASSERT_TRUE(source.SaveTo_ExternMemoryStream(stream, true, "", 0));
    EXPECT_EQ(TUniStreamBytes(stream.begin(), stream.begin() + 4), id);
  }
  UniListPackerMode() = savedMode;
}

// "abcabcabc" by hand in LZRW1: three literals and one copy of length 6 from 3 back; the control
// word has bit 3 set (0x0008) and the copy item is ((6 - 3) << 4 | 3 >> 8, 3 & 0xFF) = 30 03.
TEST(TUniPackers, Lzrw1BlockMatchesAHandEncoding) {
  const TUniStreamBytes hand = {0x57, 0x52, 0x5A, 0x4C, 9, 0, 0, 0, 0x08, 0x00, 'a', 'b', 'c', 0x30, 0x03};
  EXPECT_EQ(UnpackStream(hand), Bytes("abcabcabc"));
  EXPECT_EQ(PackStream(Bytes("abcabcabc"), TUniListPackerMode::pmFast), hand);
}

TEST(TUniPackers, BothPackersRoundTripHardInputs) {
  std::mt19937 random(42);
  TUniStreamBytes noise(70000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  const TUniStreamBytes zeros(100000, 0);
  TUniStreamBytes text;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "Zeile " + std::to_string(i % 97) + " N_ua = " + std::to_string(i * 7) + "\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  // The noise codes more than 0x8000 symbols, so the adaptive code halves its counts on the way.
  for (const TUniStreamBytes& input :
       {TUniStreamBytes{}, TUniStreamBytes{7}, Bytes("aaaa"), noise, zeros, text}) {
    for (TUniListPackerMode mode : {TUniListPackerMode::pmFast, TUniListPackerMode::pmGood}) {
      SCOPED_TRACE(std::to_string(input.size()) + (mode == TUniListPackerMode::pmGood ? " LZH" : " LZRW1"));
      const TUniStreamBytes packed = PackStream(input, mode);
      EXPECT_EQ(UnpackStream(packed), input);
      if (input == zeros) {
        EXPECT_LT(packed.size(), input.size() / 8);
      }
    }
  }
}

TEST_F(TUniStreamLayersTest, DamagedPackedBlocksGiveTheLayerMessage) {
  TUniversalList source;
  FillTree(source);
  for (TUniListPackerMode mode : {TUniListPackerMode::pmFast, TUniListPackerMode::pmGood}) {
    const TUniStreamBytes packed = PackStream(PlainStream(source), mode);
    // Every cut that keeps the identifier, and a length the data cannot fill.
    std::vector<TUniStreamBytes> damaged;
    for (std::size_t length = 4; length < packed.size(); length += 7)
      damaged.emplace_back(packed.begin(), packed.begin() + length);
    TUniStreamBytes tooLong = packed;
    tooLong[6] = 0x7F;  // announces 8 MiB more than there is
    damaged.push_back(tooLong);
    for (const TUniStreamBytes& bytes : damaged) {
      SCOPED_TRACE(bytes.size());
      TUniversalList list;
      list.NewItem(-2, 0, 0, "old");
      EXPECT_EQ(list.LoadFrom_Bytes(bytes, ""), lcNoSignature);
      EXPECT_EQ(list.Count(), 0);
      EXPECT_EQ(LastMessage().rfind(cLayerFailure, 0), 0u) << LastMessage();
      EXPECT_EQ(list.ListStatus(), TUniListStatus::lsReady);
    }
  }
  // A copy item that points before the start of the data.
  const TUniStreamBytes before = {0x57, 0x52, 0x5A, 0x4C, 6, 0, 0, 0, 0x01, 0x00, 0x30, 0x05};
  EXPECT_THROW(UnpackStream(before), EUniListReadError);
  UniListSettings().FShowErrors = false;
  TUniversalList list;
  EXPECT_THROW(list.LoadFrom_Bytes(before, ""), EUniListReadError);
}

TEST_F(TUniStreamLayersTest, AWrongOrMissingPasswordLoadsNothing) {
  TUniversalList source;
  FillTree(source);
  TUniStreamBytes stream;
  ASSERT_TRUE(source.SaveTo_ExternMemoryStream(stream, true, "geheim", 17));
  TUniversalList list;
  EXPECT_EQ(list.LoadFrom_Bytes(stream, "Geheim"), lcWrongPassword);
  EXPECT_EQ(LastMessage(), "Das angegebene Passwort ist falsch!");
  EXPECT_EQ(list.Count(), 0);
  // Without a password the enciphered bytes hold no stream at all; the message says it may need one.
  EXPECT_EQ(list.LoadFrom_Bytes(stream, ""), lcNoSignature);
  EXPECT_EQ(LastMessage(),
            "Diese Datei ist keine gültige UniversalListe !\n"
            "Wurde sie mit einem Passwort gespeichert, wird sie nur mit diesem Passwort geladen.");
  EXPECT_EQ(list.Count(), 0);
  // A plain stream with a password given, and the list loads again at once.
  EXPECT_EQ(list.LoadFrom_Bytes(PlainStream(source), "geheim"), lcWrongPassword);
  EXPECT_EQ(list.LoadFrom_Bytes(stream, "geheim"), lcOk);
  EXPECT_EQ(list.CountOfAllObjects(), 80);
}

// The old scrambling: each byte XOR one password character, the position running 1, 2, 3, 2, 1, 2, …
TEST_F(TUniStreamLayersTest, StreamsOfTheOldScramblingStillRead) {
  TUniStreamBytes block = Bytes("AAAAAAA");
  LegacyUnscrambleStream(block, "abc");
  EXPECT_EQ(block,
            (TUniStreamBytes{'A' ^ 'a', 'A' ^ 'b', 'A' ^ 'c', 'A' ^ 'b', 'A' ^ 'a', 'A' ^ 'b', 'A' ^ 'c'}));

  TUniversalList source;
  FillTree(source);
  for (const std::string password : {"abc", "z"}) {
    SCOPED_TRACE(password);
    TUniStreamBytes old = PlainStream(source);
    old[5] = 1;  // the password flag and check value of the header, then the whole stream scrambled
    const std::uint32_t check = PasswordCheckValue(password);
    for (int i = 0; i < 4; ++i) old[6 + i] = static_cast<std::uint8_t>(check >> (8 * i));
    LegacyUnscrambleStream(old, password);
    TUniversalList list;
    ASSERT_TRUE(list.LoadFrom_ExternMemoryStream(old, password)) << LastMessage();
    EXPECT_EQ(list.CountOfAllObjects(), 80);
  }
}

TEST_F(TUniStreamLayersTest, ObjectsExchangeAndCapacityIsGivenBack) {
  TUniversalList list;
  TUniversalObject* a = list.NewItem(-2, 0, 1, "A");
  TUniversalObject* b = list.NewItem(-3, 0, 1, "B");
  TUniversalList stranger;
  TUniversalObject* c = stranger.NewItem(-4, 0, 1, "C");
  EXPECT_TRUE(list.Exchange(a, b));
  EXPECT_EQ(list.Get(0), b);
  EXPECT_EQ(list.IndexOfObject(a), 1);
  EXPECT_FALSE(list.Exchange(a, c));
  EXPECT_FALSE(list.Exchange(a, nullptr));
  EXPECT_EQ(list.Get(1), a);

  TUniversalList& child = a->PrepareChildList();
  child.NewItem(-5, 0, 2, "D");
  list.ReserveCapacity(100);
  child.ReserveCapacity(50);
  a->PreparePropertyList().ReserveCapacity(30);
  list.ResetAllCapacity(false);
  EXPECT_EQ(list.Capacity(), 2u);
  EXPECT_EQ(child.Capacity(), 1u);
  EXPECT_GE(a->Props()->Capacity(), 30u);
  list.ResetAllCapacity(true);
  EXPECT_EQ(a->Props()->Capacity(), 0u);
}

}  // namespace
}  // namespace uniobject
