#pragma once
// The first pinyin letter (lower case) of a Chinese character, the index letter of city,
// airport, contact and passenger lists. One UTF-16 code unit in: from U+4E00 to U+9FA5 its
// table letter, anything else its low byte (so an ASCII letter or digit gives itself).
char PinyinFirstLetter(unsigned short hanzi);
