"""Builds the browser extension from extension/ and the built page.

    build_extension.py SOURCE PAGE_DIR ICON OUT VERSION PAGE_FILE...

SOURCE is extension/, PAGE_DIR the built page's folder (its files, with the
WebAssembly module quillet.js and quillet.wasm), ICON the page's SVG icon.
Writes OUT/chromium/ (unpacked, loadable as it is), OUT/firefox/, and their
packed forms OUT/quillet-chromium.zip and OUT/quillet-firefox.xpi. Both
take the very module, document.js and worker.js the page uses, and the
whole page (with handoff.js added) for "Open in Quillet". The manifest is
one: each browser's build leaves out what only the other reads. Costs a
copy of each file, four renderings of the icon and two zips; archives are
written with fixed times, so the same inputs give the same bytes.
"""

import json
import pathlib
import shutil
import subprocess
import sys
import zipfile

OWN_FILES = ("background.js", "summary.html", "summary.css", "summary.js", "view_texts.js",
             "core.js", "tab_reader.js", "content.js", "marks.css", "handoff.js")
MODULE_FILES = ("quillet.js", "quillet.wasm")
ICON_SIZES = (16, 32, 48, 128)
HANDOFF_TAG = '<script src="handoff.js" defer></script>\n'


def manifest_for(manifest, browser, version):
    manifest = json.loads(json.dumps(manifest))
    manifest["version"] = version
    if browser == "chromium":
        del manifest["browser_specific_settings"]
        manifest["background"].pop("scripts")
    else:
        del manifest["key"]
        manifest["background"].pop("service_worker")
    return manifest


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def copy(source, target):
    write_if_changed(target, source.read_bytes())


def page_index(page_dir):
    """The page's index.html, with handoff.js loaded before its own script."""
    html = (page_dir / "index.html").read_text(encoding="utf-8")
    at = html.find("<script ")
    if at < 0:
        raise SystemExit("build_extension.py: the page's index.html has no <script>")
    return (html[:at] + HANDOFF_TAG + html[at:]).encode("utf-8")


def assemble(target, browser, source, page_dir, icons, page_files, version):
    if target.exists():
        shutil.rmtree(target)
    target.mkdir(parents=True)
    manifest = json.loads((source / "manifest.json").read_text(encoding="utf-8"))
    (target / "manifest.json").write_text(
        json.dumps(manifest_for(manifest, browser, version), indent=2, ensure_ascii=False) + "\n",
        encoding="utf-8")
    for name in OWN_FILES:
        copy(source / name, target / name)
    for locale in sorted((source / "_locales").iterdir()):
        (target / "_locales" / locale.name).mkdir(parents=True)
        copy(locale / "messages.json", target / "_locales" / locale.name / "messages.json")
    for name in page_files:
        if name == "index.html":
            (target / name).write_bytes(page_index(page_dir))
        else:
            copy(page_dir / name, target / name)
    for name in MODULE_FILES:
        copy(page_dir / name, target / name)
    (target / "icons").mkdir()
    for size, data in icons.items():
        (target / "icons" / f"{size}.png").write_bytes(data)


def pack(folder, archive):
    """A zip of folder's files with the manifest first and fixed times."""
    names = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())
    names.remove("manifest.json")
    partial = archive.with_suffix(archive.suffix + ".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zip_file:
        for name in ["manifest.json", *names]:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            zip_file.writestr(info, (folder / name).read_bytes())
    partial.replace(archive)


def main(argv):
    if len(argv) < 6:
        raise SystemExit(__doc__)
    source, page_dir, icon, out = map(pathlib.Path, argv[1:5])
    version, page_files = argv[5], argv[6:]
    # Chromium shows no SVG icons in the toolbar: PNGs from the page's icon.
    icons = {size: subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(icon)],
                                  check=True, capture_output=True).stdout
             for size in ICON_SIZES}
    for browser, archive in (("chromium", "quillet-chromium.zip"),
                             ("firefox", "quillet-firefox.xpi")):
        assemble(out / browser, browser, source, page_dir, icons, page_files, version)
        pack(out / browser, out / archive)


if __name__ == "__main__":
    main(sys.argv)
