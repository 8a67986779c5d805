// glyphgen: rasterises the 256 code page 437 glyphs from two pixel fonts into C++ tables.
//
//   glyphgen TALL.ttf SHORT.ttf out.inc
//
// The tall font is rendered at 16 px, which gives exact 8 x 14 cells (11 rows above the
// baseline, 3 below); the short one at 8 px, exact 8 x 8 cells (7 above, 1 below). Each glyph
// is placed in its cell by the font's own ascender, so that box-drawing and block characters
// reach the cell edges and join their neighbours. Rendering is anti-aliased and then
// thresholded at half coverage; since the outlines are square pixels at their design size,
// every pixel comes out fully on or fully off, and the tool refuses a font where that is not
// so (a wrong size would otherwise give a blurred, shifted table without anyone noticing).
//
// Output: two arrays, one byte per glyph row, bit 7 the leftmost pixel.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Code page 437 to Unicode, with 0x01-0x1F and 0x7F as the pictographs the PC shows for them.
// 0x00 and 0xFF show as blanks.
constexpr char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

struct Font {
  const char* path;
  int pixelSize;
  int cellHeight;
};

// Renders all 256 glyphs of `font` into cells of 8 x cellHeight; false (with a message) when
// the font cannot be used as it is.
bool Rasterise(FT_Library library, const Font& font, std::vector<std::uint8_t>& rows) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, font.path, 0, &face) != 0) {
    std::fprintf(stderr, "glyphgen: cannot open %s\n", font.path);
    return false;
  }
  bool ok = true;
  if (FT_Set_Pixel_Sizes(face, 0, font.pixelSize) != 0) {
    std::fprintf(stderr, "glyphgen: %s: cannot set %d px\n", font.path, font.pixelSize);
    ok = false;
  }
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
  if (ok && ascender + descender != font.cellHeight) {
    std::fprintf(stderr, "glyphgen: %s at %d px gives %d + %d rows, not %d\n", font.path,
                 font.pixelSize, ascender, descender, font.cellHeight);
    ok = false;
  }
  rows.assign(256 * static_cast<std::size_t>(font.cellHeight), 0);
  for (int code = 0; ok && code < 256; ++code) {
    const char32_t cp = kCp437[code];
    if (cp == 0x0000 || cp == 0x0020 || cp == 0x00A0) continue;  // blank cells
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) {
      std::fprintf(stderr, "glyphgen: %s has no glyph for U+%04X (code %d)\n", font.path,
                   static_cast<unsigned>(cp), code);
      ok = false;
      break;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
      std::fprintf(stderr, "glyphgen: cannot render U+%04X\n", static_cast<unsigned>(cp));
      ok = false;
      break;
    }
    const FT_GlyphSlot slot = face->glyph;
    if ((slot->advance.x >> 6) != 8) {
      std::fprintf(stderr, "glyphgen: U+%04X is %ld px wide, not 8\n", static_cast<unsigned>(cp),
                   static_cast<long>(slot->advance.x >> 6));
      ok = false;
      break;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned by = 0; ok && by < bitmap.rows; ++by) {
      for (unsigned bx = 0; bx < bitmap.width; ++bx) {
        const int coverage = bitmap.buffer[by * bitmap.pitch + bx];
        if (coverage == 0) continue;
        if (coverage > 32 && coverage < 224) {
          std::fprintf(stderr, "glyphgen: U+%04X has a half-covered pixel: wrong size?\n",
                       static_cast<unsigned>(cp));
          ok = false;
          break;
        }
        if (coverage < 128) continue;
        const int x = slot->bitmap_left + static_cast<int>(bx);
        const int y = ascender - slot->bitmap_top + static_cast<int>(by);
        if (x < 0 || x >= 8 || y < 0 || y >= font.cellHeight) {
          std::fprintf(stderr, "glyphgen: U+%04X reaches outside its cell\n",
                       static_cast<unsigned>(cp));
          ok = false;
          break;
        }
        rows[code * font.cellHeight + y] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  }
  FT_Done_Face(face);
  return ok;
}

void WriteTable(std::ofstream& out, const char* name, const Font& font,
                const std::vector<std::uint8_t>& rows) {
  out << "// " << font.pixelSize << " px, 8 x " << font.cellHeight << " cells\n";
  out << "constexpr std::uint8_t " << name << "[256][" << font.cellHeight << "] = {\n";
  char hex[8];
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (int y = 0; y < font.cellHeight; ++y) {
      std::snprintf(hex, sizeof hex, "0x%02X", rows[code * font.cellHeight + y]);
      out << hex << (y + 1 < font.cellHeight ? ", " : "");
    }
    std::snprintf(hex, sizeof hex, "%02X", code);
    out << "},  // " << hex << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: glyphgen TALL.ttf SHORT.ttf out.inc\n");
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "glyphgen: cannot start FreeType\n");
    return 1;
  }
  const Font tall{argv[1], 16, 14};
  const Font small{argv[2], 8, 8};
  std::vector<std::uint8_t> tallRows, smallRows;
  const bool ok = Rasterise(library, tall, tallRows) && Rasterise(library, small, smallRows);
  FT_Done_FreeType(library);
  if (!ok) return 1;

  const std::string path = argv[3];
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      std::fprintf(stderr, "glyphgen: cannot write %s\n", temp.c_str());
      return 1;
    }
    out << "// Generated by glyphgen at build time; do not edit.\n"
           "// Code page 437 glyphs, one byte per row, bit 7 the leftmost pixel.\n\n";
    WriteTable(out, "kGlyphRows8x14", tall, tallRows);
    WriteTable(out, "kGlyphRows8x8", small, smallRows);
    if (!out) {
      std::fprintf(stderr, "glyphgen: writing %s failed\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "glyphgen: cannot rename %s\n", temp.c_str());
    return 1;
  }
  return 0;
}
