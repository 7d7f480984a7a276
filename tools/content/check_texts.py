#!/usr/bin/env python3
"""Checks the translations of the text tables in texts/.

For every text: all thirteen cells are filled, every language carries exactly the
placeholders of the English text ({name}, ##, $$, #<, #> and the like), and no cell is a
plain copy of the English one (allowed only for texts without letters, such as "+{amount}",
and for the words listed in SAME_AS_ENGLISH, which are spelled alike in that language).
Also checks that every text id the data sheet and the code name has a text.

Run:  python3 tools/content/check_texts.py      (exit status 1 on any problem)
"""
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_sheets as B  # noqa: E402
import sheet_data as D  # noqa: E402

PLACEHOLDER = re.compile(r"\{[a-z_]+\}|##|\$\$|#<|#>")

# (language, english text) pairs whose translation is spelled like the English word.
SAME_AS_ENGLISH = {
    ("fr", "Rare"),
}


def has_letters(text):
    stripped = PLACEHOLDER.sub("", text)
    return any(ch.isalpha() for ch in stripped)


def check_langs(where, langs, problems):
    en = langs["en"]
    want = collections.Counter(PLACEHOLDER.findall(en))
    for lang in B.LANGS:
        text = langs[lang]
        if not text.strip():
            problems.append(f"{where}: empty {lang} cell")
            continue
        got = collections.Counter(PLACEHOLDER.findall(text))
        if got != want:
            problems.append(f"{where}: {lang} placeholders {dict(got)} differ from "
                            f"english {dict(want)}")
        if lang != "en" and text == en and has_letters(en) and (lang, en) not in SAME_AS_ENGLISH:
            problems.append(f"{where}: {lang} cell is the english text {en!r}")


def used_text_ids():
    """Every text id that the data sheet or the code names, with where it is named."""
    used = {i: "code" for i in D.UI_TEXT_IDS}
    data = B.build_data()
    for array, rows in data.items():
        for r in rows:
            for col, value in r.items():
                if (col.endswith("_id") and col.startswith("label")) or col == "attribute_name_id":
                    used.setdefault(int(value), f"{array} row {r.get('id')} {col}")
    return used


def main():
    problems = []
    texts = B.load_texts()
    for key, langs in texts.items():
        check_langs(f"text {key}", langs, problems)
    for name in ("notices.txt", "system.txt"):
        lead = 4 if name == "notices.txt" else 2
        for number, fields, langs in B.read_table(os.path.join(HERE, "texts", name), lead):
            check_langs(f"{name}:{number}", langs, problems)
    for key, where in sorted(used_text_ids().items()):
        if key not in texts:
            problems.append(f"text {key} missing (named by {where})")
    for p in problems:
        print(p)
    print(f"{len(texts)} texts checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
