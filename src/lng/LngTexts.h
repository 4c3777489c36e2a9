#pragma once
// The texts of the language table, one block per language. Each block lists
// every key once, in ascending ordinal key order, and all three blocks list
// the same keys in the same order. Keys are ASCII, texts UTF-8; every text
// can be written in Windows-1252 and holds no tab or line break (the
// language export writes them unquoted).

#include <span>

struct LanguageText {
  const char* key;
  const char* text;
};

std::span<const LanguageText> germanTexts();
std::span<const LanguageText> englishTexts();
std::span<const LanguageText> frenchTexts();
