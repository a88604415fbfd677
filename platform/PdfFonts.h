// The fonts of a PDF that CPdfDC writes: each face that draws text is
// embedded once as a composite font (glyph numbers as the character codes,
// two bytes each), holding a TrueType file of the glyphs used, their
// widths, and a table from glyphs back to characters so that readers can
// select, copy and search the text.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vx::pdf {

class Document;

class FontSet {
public:
    struct Face {
        QRawFont raw;
        std::string resource;             // "F0", "F1", ...
        int object = 0;                   // the font's object number
        std::vector<bool> used;           // per glyph number
        std::vector<std::u16string> text;  // per glyph number: the characters it stands for
    };

    // The face of `raw` (shared by every size of it), or null when it has no
    // TrueType outlines to embed (text in it is drawn as outlines).
    Face* Get(const QRawFont& raw, Document& doc);
    // `glyphs` of `face` are drawn; `chars`, when given, are the characters
    // they stand for, one for each glyph.
    static void Use(Face& face, const quint32* glyphs, qsizetype count, const QChar* chars);
    // Glyphs of `face` whose characters are not known yet take those that
    // `text` maps to them on its own (for text the layout changed).
    static void MapCharacters(Face& face, const QString& text);
    // Writes the fonts; returns the entries of the page's /Font dictionary.
    std::string Write(Document& doc);

private:
    std::unordered_map<QByteArray, std::unique_ptr<Face>> faces_;
    std::vector<Face*> order_;
    std::unordered_map<QByteArray, bool> refused_;
};

}  // namespace vx::pdf
