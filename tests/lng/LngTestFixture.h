#pragma once
// The language table is program-wide; every test starts from English with
// debug mode off and no missing-key hook.

#include "lng/Lng.h"

#include <gtest/gtest.h>

class LngTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

 private:
  static void reset() {
    setDebugMode(false);
    setMissingKeyHook({});
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
  }
};
