/*
 * Checks how proxy settings become addresses and how they are kept on disk, together with the text
 * cipher that hides the stored password. The cipher and address cases work in memory. The fixture
 * cases point the configuration's root at a temporary folder, so that saving and loading use real
 * files whose modes can be read back. Saving leaves two files, the JSON record and the key that
 * enciphers its password, and loading needs both.
 */
#include "update/proxy_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support/temp_dir.h"
#include "update/pc1_cipher.h"

namespace {

using test_support::ReadFile;
using update::TProxySettings;

// Gives the nine permission bits. A file that cannot be examined gives 0, which differs from the
// 0600 expected below, so a missing file fails the check.
mode_t Mode(const std::filesystem::path& aFile) {
  struct stat info {};
  return ::stat(aFile.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(PC1Cipher, EnciphersAsThePublishedRoutineAndBack) {
  // "abc" under the key "abcdefghijklmnop": 3F 68 6B, from a line-by-line transliteration of the
  // published 1991 reference routine (the 128-bit form of its code() and assemble()).
  EXPECT_EQ(update::EncipherText("abc", "abcdefghijklmnop"), "3F686B");
  EXPECT_EQ(update::DecipherText("3F686B", "abcdefghijklmnop"), "abc");
  EXPECT_EQ(update::EncipherText("", "abcdefghijklmnop"), "");
  // A short key is padded with blanks: "Key" is "Key" and thirteen blanks.
  EXPECT_EQ(update::EncipherText("x", "Key"), update::EncipherText("x", "Key             "));
  // The last text has letters outside ASCII, so bytes with the high bit set must survive the round
  // trip too.
  for (const std::string text : {"a", "pa55word", "Grüße aus Köln"})
    EXPECT_EQ(update::DecipherText(update::EncipherText(text, "Key"), "Key"), text);
  // The plain text feeds the key: the same letter enciphers differently the second time.
  const std::string twice = update::EncipherText("aa", "abcdefghijklmnop");
  // Two hex digits stand for one byte, so these pairs are the two enciphered letters.
  EXPECT_NE(twice.substr(0, 2), twice.substr(2, 2));
}

TEST(PC1Cipher, ReadsDamagedHexAsZeroBytesAndIgnoresALastDigit) {
  // The pair "zz" is the cipher byte 0.
  EXPECT_EQ(update::DecipherText("zz41", "k"), update::DecipherText("0041", "k"));
  // "ab" gives four digits; the appended 7 is half a pair and adds no byte.
  EXPECT_EQ(update::DecipherText(update::EncipherText("ab", "k") + "7", "k"), "ab");
}

TEST(TProxySettings, BuildsTheProxyAddress) {
  TProxySettings proxy;
  proxy.Address = "  HTTP://Proxy.Example.COM ";
  // The blanks, the scheme and the capitals go, and while Port has its default no port is
  // appended.
  EXPECT_EQ(proxy.GetProxyAddress(), "proxy.example.com");
  EXPECT_EQ(proxy.GetProxyAddressHttp(), "http://proxy.example.com");
  proxy.Address = "proxy.example.com";
  proxy.Port = 8080;
  EXPECT_EQ(proxy.GetProxyAddress(), "proxy.example.com:8080");
  EXPECT_EQ(proxy.GetProxyAddressHttp(), "http://proxy.example.com:8080");
}

class TProxySettingsFiles : public ::testing::Test {
 protected:
  TProxySettingsFiles() { FConfig.FRoot = FDir.Path(); }
  // The values go in by position, so their order must follow that of the record's fields.
  TProxySettings Sample() const { return {true, "proxy.example.com", 3128, true, "anna", "pa55word!"}; }
  test_support::TempDir FDir;
  update::TUpdateConfig FConfig;
};

TEST_F(TProxySettingsFiles, KeepThePasswordInRootOnlyFilesEnciphered) {
  ASSERT_TRUE(update::SaveProxySettings(FConfig, Sample()));
  const auto file = FConfig.MachineDir() / "ProxySettings.json";
  const auto keyFile = FConfig.MachineDir() / "settings.key";
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(keyFile), 0600u);
  const auto key = update::LoadSettingsKey(FConfig);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 16u);
  const std::string text = ReadFile(file);
  // Searched without the final mark, so the plain text would be found even if that mark were
  // written escaped.
  EXPECT_EQ(text.find("pa55word"), std::string::npos);
  EXPECT_NE(text.find("\"Password\": \"" + update::EncipherText("pa55word!", *key) + "\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Port\": 3128"), std::string::npos);
  EXPECT_EQ(update::LoadProxySettings(FConfig), Sample());
  // The key stays what it was: saving again reads the same settings.
  ASSERT_TRUE(update::SaveProxySettings(FConfig, Sample()));
  EXPECT_EQ(update::LoadSettingsKey(FConfig), key);
}

TEST_F(TProxySettingsFiles, TightenAFileThatWasReadable) {
  std::filesystem::create_directories(FConfig.MachineDir());
  // The file must exist before saving: a mode given when opening a file counts only if that call
  // creates it.
  test_support::WriteFile(FConfig.MachineDir() / "ProxySettings.json", "{}");
  ::chmod((FConfig.MachineDir() / "ProxySettings.json").c_str(), 0644);
  ASSERT_TRUE(update::SaveProxySettings(FConfig, Sample()));
  EXPECT_EQ(Mode(FConfig.MachineDir() / "ProxySettings.json"), 0600u);
}

TEST_F(TProxySettingsFiles, GiveTheResetRecordWithoutKeyOrForADamagedFile) {
  ASSERT_TRUE(update::SaveProxySettings(FConfig, Sample()));
  std::filesystem::remove(FConfig.MachineDir() / "settings.key");
  EXPECT_EQ(update::LoadProxySettings(FConfig), TProxySettings{});
  TProxySettings proxy = Sample();
  proxy.LoadFromJson(R"({"UseProxy": "yes"})", "k");
  // Sample() had filled the fields, so equality shows that one value of the wrong type resets the
  // whole record.
  EXPECT_EQ(proxy, TProxySettings{});
}

}  // namespace
