// QtPdf (6.4) loads a page's text object to answer for its text and does
// not free it when the document closes: what LeakSanitizer finds allocated
// inside the library at exit is the library's, not ours. Linked into the
// tests that read PDFs with QtPdf (support/PdfPictures.h).
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6Pdf.so\n"; }
