/*
 * Converts between PNG bytes and tightly packed RGBA pixels with libpng's simplified API, in
 * memory or through files. Decoding reads the header, checks the size, and only then allocates and
 * reads pixels; encoding measures first and writes second. The file functions wrap these two, and
 * failures come back as error text.
 */
#include "engine/graphics/Png.h"

#include <algorithm>
#include <cstring>

#include <png.h>

#include "engine/store/Files.h"

namespace Tessark::Engine {

std::expected<PngImage, std::string> DecodePng(std::span<const uint8_t> bytes, int maxWidth, int maxHeight) {
    // The length test comes first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::unexpected("not a PNG image");
    png_image img;
    // libpng expects the control structure zeroed apart from its version before a read begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return std::unexpected(std::string("PNG header unreadable: ") + img.message);
    // Refuse absurd sizes before allocating for them.
    if (img.width == 0 || img.height == 0 || img.width > static_cast<png_uint_32>(std::max(0, maxWidth)) ||
        img.height > static_cast<png_uint_32>(std::max(0, maxHeight))) {
        // A successful header read leaves libpng holding state for the pixel read, which must be
        // released when stopping early.
        png_image_free(&img);
        return std::unexpected("PNG size " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                               " is out of range (at most " + std::to_string(maxWidth) + " x " +
                               std::to_string(maxHeight) + ")");
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it; libpng converts
    // other colour types to these four bytes per pixel.
    img.format = PNG_FORMAT_RGBA;
    PngImage out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string msg = img.message;
        png_image_free(&img);
        return std::unexpected("PNG data unreadable: " + msg);
    }
    return out;
}

std::expected<std::vector<uint8_t>, std::string> EncodePng(const PngImage& image) {
    // The encoder reads as many bytes as the size implies, so a 2 x 3 image must hold exactly 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return std::unexpected("image size and data do not match");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only stores the needed byte count in size.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
        return std::unexpected(std::string("PNG encoding failed: ") + img.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr))
        return std::unexpected(std::string("PNG encoding failed: ") + img.message);
    // The second call sets size to the bytes really written, so the vector is cut to that.
    out.resize(size);
    return out;
}

std::expected<PngImage, std::string> ReadPngFile(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::unexpected(bytes.error());
    auto img = DecodePng({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    // DecodePng knows only bytes, so the path is added here to tell which file failed.
    if (!img) return std::unexpected(path.string() + ": " + img.error());
    return img;
}

std::expected<void, std::string> WritePngFile(const std::filesystem::path& path, const PngImage& image) {
    auto bytes = EncodePng(image);
    if (!bytes) return std::unexpected(bytes.error());
    return WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

}  // namespace Tessark::Engine
