#!/usr/bin/env python3
"""Writes the small stand-in documents of the sample catalogue into data/doc/.

The sample catalogue (data/catalogue_sample.sql) names an evaluation report per anchor family in
English and Spanish; the program opens them from its documents folder (bin/doc/). Each stand-in is a
one-page PDF that says which document it stands for. Run from the repository root and commit the
outputs: python3 tools/sample_documents_gen.py
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(ROOT, "data", "catalogue_sample.sql")
OUT = os.path.join(ROOT, "data", "doc")

TITLES = {
    "en": ("Evaluation report {0}", "Sample document of the Fenwa Dovetta catalogue."),
    "es": ("Informe de evaluacion {0}", "Documento de ejemplo del catalogo Fenwa Dovetta."),
}


def pdf_text(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def one_page_pdf(title, line):
    content = ("BT /F1 18 Tf 72 720 Td ({0}) Tj /F1 11 Tf 0 -28 Td ({1}) Tj ET"
               .format(pdf_text(title), pdf_text(line))).encode("latin-1")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += str(number).encode() + b" 0 obj\n" + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 " + str(len(objects) + 1).encode() + b"\n0000000000 65535 f \n"
    for offset in offsets:
        out += "{0:010d} 00000 n \n".format(offset).encode()
    out += (b"trailer\n<< /Size " + str(len(objects) + 1).encode() + b" /Root 1 0 R >>\nstartxref\n"
            + str(xref).encode() + b"\n%%EOF\n")
    return bytes(out)


def main():
    with open(SAMPLE, encoding="utf-8") as sql:
        paths = re.findall(r"INSERT INTO Dokument \(.*?\) VALUES \(\d+, '[^']*', '([^']+)'", sql.read())
    for path in sorted(set(paths)):
        if "://" in path:
            continue
        parts = path.replace("\\", "/").split("/")
        language = parts[-2] if len(parts) >= 2 and parts[-2] in TITLES else "en"
        number = os.path.splitext(parts[-1])[0]
        title, line = TITLES[language]
        target = os.path.join(OUT, *parts)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as pdf:
            pdf.write(one_page_pdf(title.format(number), line))


if __name__ == "__main__":
    main()
