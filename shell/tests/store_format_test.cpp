/*
 * Tests the store's name rules and its on-disk format. validateStoreName returns either the
 * accepted name or a StorePathError whose message says the name "is not allowed". parseStoreFile
 * and serializeStoreFile round-trip StoreEntries together with a SecretsLocation, and damaged
 * input comes back as a StoreFileError value instead of an exception. StoreEntries refuses any set
 * that would take its size past kMaxStoreBytes, and leaves the old contents as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "store/store_document.h"
#include "store/store_path.h"

using namespace vask::store;

TEST(StoreName, NamesAreAcceptedPathsAreNot) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // Accepted names are a plain file name or one folder level deep, built from letters, digits,
  // '-', '_' and '.'. The refused cases cover absolute paths, '.' and '..' segments, two folder
  // levels, empty segments, backslashes, leading dots, spaces, a newline, non-ASCII letters, a
  // tilde and names around webview.
  const Case cases[] = {
      {"session.json", true},
      {"prefs/ui.json", true},
      {"a-b_c.1.json", true},
      {"settings", true},
      {"", false},
      {"/etc/passwd", false},
      {"/session.json", false},
      {"../session.json", false},
      {"..", false},
      {".", false},
      {"prefs/../../x.json", false},
      {"a/b/c.json", false},
      {"prefs//ui.json", false},
      {"prefs/", false},
      {"prefs\\ui.json", false},
      {"C:\\x.json", false},
      {".hidden.json", false},
      {"prefs/.session.json.tmp-1", false},
      {"webview/Local Storage", false},
      {"webview", false},
      {"webview-cache/x", false},
      {"my webview.json", false},
      {"sess\nion.json", false},
      {"séssion.json", false},
      {"~/.ssh/id_rsa", false},
  };
  for (const auto& c : cases) {
    const auto result = validateStoreName(c.name);
    EXPECT_EQ(std::holds_alternative<std::string>(result), c.accepted) << c.name;
    if (auto* error = std::get_if<StorePathError>(&result)) {
      EXPECT_NE(error->message.find("is not allowed"), std::string::npos) << error->message;
    }
  }
  // A name of 129 plain letters is refused, so the limit applies to length alone and not only to
  // the character set.
  EXPECT_FALSE(std::holds_alternative<std::string>(validateStoreName(std::string(129, 'a'))));
}

TEST(StoreFile, RoundTripsEntriesAndTheSecretsLocation) {
  StoreEntries entries;
  entries.set("vask:user", "{\"id\":\"u1\"}");
  entries.set("n", 3);
  // The nested value mixes an array holding null with a two-byte UTF-8 character, so the round
  // trip covers nulls and non-ASCII text.
  entries.set("nested", {{"a", {1, 2, nullptr}}, {"b", "\xc3\xa9"}});
  // An odd "secrets" field reads as "none" rather than failing the whole file.
  auto odd = parseStoreFile("{\"vaskStore\":1,\"secrets\":[1],\"entries\":{}}");
  ASSERT_TRUE(std::holds_alternative<StoreFile>(odd));
  EXPECT_EQ(std::get<StoreFile>(odd).secrets, SecretsLocation::None);
  // Each of the three locations must survive a serialize-then-parse cycle with both the entries
  // and the location unchanged.
  for (auto location : {SecretsLocation::None, SecretsLocation::Keychain, SecretsLocation::File}) {
    auto parsed = parseStoreFile(serializeStoreFile(entries, location));
    ASSERT_TRUE(std::holds_alternative<StoreFile>(parsed));
    EXPECT_EQ(std::get<StoreFile>(parsed).entries, entries);
    EXPECT_EQ(std::get<StoreFile>(parsed).secrets, location);
  }
}

TEST(StoreFile, DamagedFilesAreReportedNotThrown) {
  StoreEntries entries;
  entries.set("k", "v");
  const std::string good = serializeStoreFile(entries, SecretsLocation::None);
  // The cases are empty input, half of a valid file, non-JSON, a bare array, an object without the
  // vaskStore marker, version 2, entries of the wrong type or missing, a string version, 300
  // levels of nesting and an invalid UTF-8 byte; each must give an error with a message.
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      "not json",
      "[1,2,3]",
      "{\"k\":\"v\"}",
      "{\"vaskStore\":2,\"entries\":{}}",
      "{\"vaskStore\":1,\"entries\":[]}",
      "{\"vaskStore\":1}",
      "{\"vaskStore\":{\"k\":\"vw\"}}",
      "{\"vaskStore\":\"1\",\"entries\":{}}",
      std::string(300, '[') + std::string(300, ']'),
      std::string("{\"vaskStore\":1,\"entries\":{\"k\":\"\xff\"}}"),
  };
  for (const auto& bytes : cases) {
    const auto parsed = parseStoreFile(bytes);
    ASSERT_TRUE(std::holds_alternative<StoreFileError>(parsed)) << bytes.substr(0, 40);
    EXPECT_FALSE(std::get<StoreFileError>(parsed).message.empty());
  }
}

TEST(StoreEntries, RefusesAWriteThatWouldPassTheBoundAndKeepsTheOldValue) {
  StoreEntries entries;
  entries.set("big", std::string(kMaxStoreBytes / 2, 'x'));
  // Two values of half the bound each, plus their keys, pass kMaxStoreBytes, so the second set
  // throws length_error and "other" never appears.
  EXPECT_THROW(entries.set("other", std::string(kMaxStoreBytes / 2, 'y')), std::length_error);
  EXPECT_FALSE(entries.contains("other"));
  // Replacing the big value by another big one is fine: the old one no longer counts.
  entries.set("big", std::string(kMaxStoreBytes / 2, 'z'));
  EXPECT_EQ(entries.find("big")->get_ref<const std::string&>().front(), 'z');
  EXPECT_TRUE(entries.erase("big"));
  EXPECT_FALSE(entries.erase("big"));
  // With the only entry erased, the approximate size falls back below 16 bytes, so erase gives
  // back what set had counted.
  EXPECT_LT(entries.approximateBytes(), 16u);
}
