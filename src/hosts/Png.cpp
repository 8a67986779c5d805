/*
 * Turns RGB pixels into PNG bytes in memory through libpng, and reads such a file back. WritePng
 * encodes first and hands the finished bytes to WriteFileWhole, so a failed encoding never reaches
 * the file. An empty byte vector is the encoder's sign of failure.
 */
#include "hosts/Png.h"

#include <png.h>

#include <csetjmp>

#include "hosts/AtomicFile.h"
#include "platform/Quoted.h"

namespace {

// libpng calls this for each piece of output; the io pointer is the `out` vector that EncodePng
// registers.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes go to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> out;
  // The sizes are widened before multiplying, so a large picture cannot overflow int. A 2 x 2
  // picture needs exactly 12 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return out;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // libpng reports failures by jumping back here; nothing with a destructor is made between
  // this point and the calls below (`out` lives outside).
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // Drops the part already encoded, so that a broken PNG cannot pass for a whole one.
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png,
                  rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodePng(width, height, rgb);
  std::string problem =
      bytes.empty()
          ? "cannot write " + Quoted(path) + ": no picture to write"
          : WriteFileWhole(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (error != nullptr) *error = problem;
  return problem.empty();
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    // A read that fails halfway still owns libpng's state, which is released here.
    png_image_free(&image);
    return false;
  }
  // The caller's values are set only once the whole picture is read; a failure leaves them as they
  // were.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb = std::move(pixels);
  return true;
}
