/*
 * Converts between text pictures and images for the image editor's tests. ArtColor maps a
 * character to a colour, and ArtChar finds the character back by trying the known ones.
 * ImageFromArt and ArtOf build and read images pixel by pixel through these two. Blank and
 * CountColor make an empty image and count one colour in an image.
 */
#include "support/PaintTestSupport.h"

namespace vxtest {

COLORREF ArtColor(char c) {
    switch (c) {
        case '#': return vx::RGB(0, 0, 0);
        case 'r': return vx::RGB(255, 0, 0);
        case 'g': return vx::RGB(0, 255, 0);
        case 'b': return vx::RGB(0, 0, 255);
        case 'y': return vx::RGB(255, 255, 0);
        default: return vx::RGB(255, 255, 255);
    }
}

char ArtChar(COLORREF c) {
    // The characters are tried in this order; since ArtColor gives white for any unlisted
    // character, those read back as '.'.
    for (char ch : std::string("#rgby."))
        if (ArtColor(ch) == c) return ch;
    return '?';
}

CDIBSection ImageFromArt(const std::vector<std::string>& rows, int bitCount) {
    CDIBSection img;
    // The width is taken from the first row, and an empty list throws std::out_of_range from at().
    img.CreateImage(int(rows.at(0).size()), int(rows.size()), 1, bitCount);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) img.SetPixel(int(x), int(y), ArtColor(rows[y][x]));
    return img;
}

std::vector<std::string> ArtOf(const CDIBSection& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) row += ArtChar(image.PixelAt(x, y));
        rows.push_back(row);
    }
    return rows;
}

CDIBSection Blank(int w, int h, int bits) {
    CDIBSection img;
    img.CreateImage(w, h, 1, bits);
    return img;
}

int CountColor(const CDIBSection& image, COLORREF color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.PixelAt(x, y) == color;
    return n;
}

}  // namespace vxtest
