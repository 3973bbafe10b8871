#!/usr/bin/env python3
"""brevane report, checked from the page itself: every bar and cell of the
page, parsed from its <title>, equals the count computed from the CSV that
`brevane search --csv` writes for the same object; the page is well-formed,
names are escaped, the nothing-accepted pages say where the test stopped;
and headless Chromium renders the page (skipped, not passed, without it).

Usage: report_test.py PATH-TO-BREVANE
"""
import collections
import csv
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.dom.minidom
import zlib

VALUES = ["r1", "r2", "L1", "L2", "m1", "m2"]


def run(program, *args, cwd):
    done = subprocess.run([program, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"brevane {' '.join(args)}: {done.stderr.decode()}")
    return done


def page_counts(page):
    """The numbers of the page's bars and cells, by their titles."""
    bars, cells, bins = {}, {}, {}
    for title in re.findall(r"<title>([^<]*)</title>", page):
        title = title.replace(",", "~")  # thousands separators after the values
        if m := re.fullmatch(r"(\w+) = ([^:~]+)~ (\w+) = ([^:]+): ([\d~]+) lines?", title):
            cells[(m[1], m[2], m[3], m[4])] = int(m[5].replace("~", ""))
        elif m := re.fullmatch(r"(\w+) = ([^:]+): ([\d~]+) lines?", title):
            bars[(m[1], m[2])] = int(m[3].replace("~", ""))
        elif m := re.fullmatch(r"dvchk (-?\d+)\.\.(-?\d+): ([\d~]+) lines?", title):
            bins[(int(m[1]), int(m[2]))] = int(m[3].replace("~", ""))
    return bars, cells, bins


def csv_counts(path):
    """The same numbers, counted from the lines of the search."""
    bars, cells, bins = collections.Counter(), collections.Counter(), collections.Counter()
    with open(path, newline="") as rows:
        reader = csv.reader(rows)
        header = next(reader)
        for row in reader:
            line = dict(zip(header, row))
            values = [line[name] for name in VALUES]
            for u, name in enumerate(VALUES):
                bars[(name, values[u])] += 1
                for v in range(u + 1, len(VALUES)):
                    cells[(name, values[u], VALUES[v], values[v])] += 1
            low = -379265 + (int(line["dvchk"]) + 379265) // 10000 * 10000
            bins[(low, min(low + 9999, 20733))] += 1
    return bars, cells, bins


def check_counts(program, workdir, name):
    run(program, "report", name, "-o", "page.html", cwd=workdir)
    run(program, "search", name, "--csv", "-o", "lines.csv", cwd=workdir)
    with open(os.path.join(workdir, "page.html"), encoding="utf-8") as page_file:
        page = page_file.read()
    shown = page_counts(page)
    counted = csv_counts(os.path.join(workdir, "lines.csv"))
    for what, on_page, from_lines in zip(["bars", "cells", "dvchk bins"], shown, counted):
        for key, count in on_page.items():
            if count != from_lines.get(key, 0):
                raise AssertionError(f"{name}: {what} {key}: page {count}, lines {from_lines.get(key, 0)}")
        missing = [key for key in from_lines if key not in on_page]
        if missing:
            raise AssertionError(f"{name}: {what} without a bar or cell: {missing[:3]}")
    total = sum(1 for _ in open(os.path.join(workdir, "lines.csv"))) - 1
    if f">{total:,} of 1,771,561 combinations accepted (" not in page:
        raise AssertionError(f"{name}: the count {total} is not on the page")
    return page


def check_well_formed(page, what, members=1):
    document = xml.dom.minidom.parseString(page.replace("<!DOCTYPE html>", ""))
    for svg in document.getElementsByTagName("svg"):
        if not svg.getElementsByTagName("title"):
            raise AssertionError(f"{what}: an <svg> without a <title>")
    for tag in ("script", "img", "link", "iframe", "object"):
        if document.getElementsByTagName(tag):
            raise AssertionError(f"{what}: the page holds a <{tag}>")
    if re.search(r"(src|href)=\"", page) or "url(" in page:
        raise AssertionError(f"{what}: the page loads something from elsewhere")
    if len(page.encode()) >= 300_000 * members:
        raise AssertionError(f"{what}: {len(page.encode())} bytes")


def png_data(path):
    """Width, height, bytes a pixel and the inflated rows (each after its
    filter byte) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG")
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if depth != 8 or kind not in (2, 6):
        raise AssertionError(f"{path}: a PNG of depth {depth} and kind {kind}")
    idat, at = b"", 8
    while at < len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        if tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    return width, height, {2: 3, 6: 4}[kind], zlib.decompress(idat)


def png_size_and_colours(path):
    """Width, height and whether more than one colour shows, of an 8-bit RGB(A) PNG."""
    width, height, channels, raw = png_data(path)
    stride = width * channels + 1
    pixels = set()
    for row in range(0, height, max(1, height // 200)):
        line = raw[row * stride + 1:(row + 1) * stride]  # the filter byte left out
        pixels.update(line[n:n + channels] for n in range(0, len(line), channels * 7))
        if len(pixels) > 2:
            break
    return width, height, len(pixels) > 2


def lacking(check, why):
    """A check this machine cannot make: said and left out, or, under CI,
    which installs what every check needs, a failure."""
    if os.environ.get("CI"):
        raise AssertionError(f"report: {check}: {why}, and CI must run it")
    print(f"report: {check} skipped: {why}")


def check_in_a_browser(workdir):
    browser = shutil.which("chromium")
    if browser is None:
        lacking("browser check", "chromium is not installed (scripts/install-deps --ci installs it)")
        return
    done = subprocess.run(
        [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
         "--window-size=800,2600", "--enable-logging=stderr", "--v=0",
         "--screenshot=" + os.path.join(workdir, "page.png"),
         "file://" + os.path.join(workdir, "page.html")],
        cwd=workdir, capture_output=True, timeout=120, check=False)
    log = done.stderr.decode(errors="replace").splitlines()
    # What the browser says about the page: console messages, script errors,
    # loads that failed or were refused. Its complaints about the machine and
    # itself (no session bus, no GPU, its own processes' messages) are not
    # about the page.
    errors = [line for line in log
              if re.search(r"CONSOLE|Uncaught|net::ERR_|Failed to load|Refused to|Not allowed",
                           line)]
    if done.returncode != 0 or errors:
        raise AssertionError(f"chromium: status {done.returncode}, {errors[:5]}")
    width, height, colours = png_size_and_colours(os.path.join(workdir, "page.png"))
    if (width, height) != (800, 2600) or not colours:
        raise AssertionError(f"the render is {width}x{height}, {'coloured' if colours else 'blank'}")
    print("report: headless chromium rendered the page, 800x2600, not blank, no error logged")


# Measures, in the page as the browser lays it out, the size at which each
# text is drawn: its font size times the scale of the picture it is in. On
# screen after the load; on paper when the print layout takes over, the words
# written into the page so that the PDF carries them.
MEASURE = """
function measure(where, skip) {
  const small = [];
  let count = 0;
  for (const t of document.querySelectorAll("svg text, p, td, th, dt, dd, h1, h2, code")) {
    if (!t.textContent.trim() || (skip && t.closest(skip))) continue;
    let size = parseFloat(getComputedStyle(t).fontSize);
    if (t instanceof SVGElement) {
      const m = t.getScreenCTM();
      size *= Math.sqrt(Math.abs(m.a * m.d - m.b * m.c));
    }
    count++;
    if (!(size >= 9)) small.push(size.toFixed(1) + "px " + t.textContent.trim().slice(0, 40));
  }
  const out = document.createElement("pre");
  out.textContent = "MEASURED " + where + " " + count + " texts, " + small.length +
    " under 9px: " + small.slice(0, 5).join("; ");
  document.body.appendChild(out);
}
addEventListener("load", () => measure("screen", null));
matchMedia("print").addEventListener("change", (e) => { if (e.matches) measure("print", SKIP); });
"""


def text_sizes(workdir, page, skip_on_paper):
    """The measurements of `page`: (where, texts measured, how many under 9
    px, the first of them) on screen and on paper, where the texts inside
    `skip_on_paper` (a CSS selector) are left out."""
    browser = shutil.which("chromium")
    with open(os.path.join(workdir, page), encoding="utf-8") as shown:
        html = shown.read()
    measured = os.path.join(workdir, "measured.html")
    script = MEASURE.replace("SKIP", json.dumps(skip_on_paper))
    with open(measured, "w", encoding="utf-8") as out:
        out.write(html.replace("</body>", f"<script>{script}</script></body>"))
    common = [browser, "--headless", "--no-sandbox", "--disable-gpu"]
    dom = subprocess.run(common + ["--window-size=800,2600", "--dump-dom", "file://" + measured],
                         capture_output=True, timeout=120, check=True).stdout.decode()
    pdf = os.path.join(workdir, "measured.pdf")
    subprocess.run(common + ["--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + measured],
                   capture_output=True, timeout=120, check=True)
    printed = subprocess.run(["pdftotext", "-raw", pdf, "-"], capture_output=True,
                             check=True).stdout.decode()
    found = re.findall(r"MEASURED (\w+) (\d+) texts, (\d+) under 9px: ?([^\n<]*)", dom + printed)
    return {where: (int(count), int(under), first) for where, count, under, first in found}


def png_colours(path):
    """Every colour of an 8-bit RGB or RGBA PNG, as (r, g, b) triples: its
    rows unfiltered as the format defines."""
    width, height, channels, raw = png_data(path)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        kind_of_filter = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for n in range(stride):
            left = line[n - channels] if n >= channels else 0
            up = previous[n]
            corner = previous[n - channels] if n >= channels else 0
            if kind_of_filter == 1:
                line[n] = (line[n] + left) & 255
            elif kind_of_filter == 2:
                line[n] = (line[n] + up) & 255
            elif kind_of_filter == 3:
                line[n] = (line[n] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - corner), 2, corner))[2]
                line[n] = (line[n] + nearest) & 255
        colours.update(bytes(line[n:n + 3]) for n in range(0, stride, channels))
        previous = line
    return {tuple(colour) for colour in colours}


def check_the_map(program, workdir, name, needed):
    """The map of two ranges on the page of `name`, as a person sees it:
    drawn in its colours, labelled, no text under 9 px on screen and none of
    the map's or the page's words under 9 px on paper, no NaN anywhere."""
    run(program, "report", name, "-o", "map.html", cwd=workdir)
    with open(os.path.join(workdir, "map.html"), encoding="utf-8") as page_file:
        page = page_file.read()
    check_well_formed(page, name)
    if re.search(r"nan", page, re.I):
        raise AssertionError(f"{name}: the page holds a NaN")
    svg = re.search(r'<svg class="map".*?</svg>', page, re.S)
    if svg is None:
        raise AssertionError(f"{name}: the page holds no map of two ranges")
    browser = shutil.which("chromium")
    if browser is None or shutil.which("pdftotext") is None:
        lacking("map check", "chromium or poppler-utils is not installed "
                "(scripts/install-deps --ci installs them)")
        return
    # The map alone, at its own size, in the page's style: its cells' colours
    # are on the screen.
    style = re.search(r"<style>.*?</style>", page, re.S).group(0)
    alone = os.path.join(workdir, "map-alone.html")
    with open(alone, "w", encoding="utf-8") as out:
        out.write(f"<!DOCTYPE html><html><head>{style}</head><body>{svg.group(0)}</body></html>")
    shot = os.path.join(workdir, "map.png")
    subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--window-size=800,600", "--screenshot=" + shot, "file://" + alone],
                   capture_output=True, timeout=120, check=True)
    shown = png_colours(shot)
    fills = set(re.findall(r'fill="#([0-9a-f]{6})"><title>', svg.group(0)))
    missing = [fill for fill in fills if tuple(bytes.fromhex(fill)) not in shown]
    if not fills or missing:
        raise AssertionError(f"{name}: the map's cells {sorted(fills)} do not show: {missing}")
    # No text under 9 px: every one on screen; on paper all but the small
    # bar charts, which print three a row.
    sizes = text_sizes(workdir, "map.html", 'svg.chart[width="340"]')
    for where in ("screen", "print"):
        count, under, first = sizes.get(where, (0, 0, ""))
        if count < 50 or under:
            raise AssertionError(f"{name}: {where}: {count} texts measured, {under} under 9 px: "
                                 f"{first}")
    check_printed(workdir, "map.html", needed)
    printed = subprocess.run(["pdftotext", os.path.join(workdir, "printed.pdf"), "-"],
                             capture_output=True, check=True).stdout.decode()
    if re.search(r"\bnan\b", printed, re.I):
        raise AssertionError(f"{name}: the printed page holds a NaN")
    print(f"report: the map of {name} drawn in {len(fills)} colours, labelled, "
          f"{sizes['screen'][0]} texts at 9 px or more")


def ink_of_pages(pdf, workdir):
    """The share of dark pixels on each page of `pdf`, turned into grey
    images by pdftoppm."""
    prefix = os.path.join(workdir, "printed")
    subprocess.run(["pdftoppm", "-r", "40", "-gray", pdf, prefix], check=True)
    shares = []
    for name in sorted(os.listdir(workdir)):
        if not name.startswith("printed") or not name.endswith(".pgm"):
            continue
        with open(os.path.join(workdir, name), "rb") as image:
            data = image.read()
        os.remove(os.path.join(workdir, name))
        # P5, width, height, maximum, then one byte a pixel.
        fields = data.split(maxsplit=4)
        pixels = fields[4]
        shares.append(sum(1 for b in pixels if b < 128) / max(1, len(pixels)))
    return shares


def check_printed(workdir, page, needed, most_sheets=None):
    """Prints `page` to PDF with headless Chromium, as a person would, and
    checks that every page holds ink, that the printed text holds `needed`
    (values that a reader must see without hovering), that the paper is A4,
    as the page asks, and that it takes at most `most_sheets` sheets."""
    browser = shutil.which("chromium")
    if browser is None or shutil.which("pdftoppm") is None or shutil.which("pdftotext") is None:
        lacking("print check", "chromium or poppler-utils is not installed "
                "(scripts/install-deps --ci installs them)")
        return
    pdf = os.path.join(workdir, "printed.pdf")
    subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu",
                    "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                    "file://" + os.path.join(workdir, page)],
                   cwd=workdir, capture_output=True, timeout=120, check=True)
    shares = ink_of_pages(pdf, workdir)
    if not shares or min(shares) < 0.001:
        raise AssertionError(f"{page}: a printed page is blank: ink {shares}")
    if most_sheets is not None and len(shares) > most_sheets:
        raise AssertionError(f"{page}: printed on {len(shares)} sheets, more than {most_sheets}")
    if shutil.which("pdfinfo") is not None:
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode()
        if "(A4)" not in info:
            raise AssertionError(f"{page}: not printed on A4: {info}")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                          check=True).stdout.decode()
    missing = [value for value in needed if value not in text]
    if missing:
        raise AssertionError(f"{page}: the printed page lacks {missing}")
    print(f"report: {page} printed on {len(shares)} pages, each with ink, every value readable")


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as workdir:
        run(program, "new", "demo", "--direction", "l", "--r1", "1:11",
            "--r2", "300000:400000:100000", "--l1", "450000:451000:1000", "--l2", "1:5001:500",
            cwd=workdir)
        page = check_counts(program, workdir, "demo")
        check_well_formed(page, "demo")
        check_in_a_browser(workdir)
        # The maps carry their values as text, not only in hover titles.
        for value in ("300000", "400000", "450000", "451000", "4501"):
            if f'class="value"' not in page or f">{value}</text>" not in page:
                raise AssertionError(f"the maps lack the tick {value}")
        check_printed(workdir, "page.html",
                      ["300000", "400000", "450000", "451000", "4501", "1,771,561", "5,445",
                       "What the columns mean", "What would balance", "449,209..453,709",
                       "What to change", "-1,791..+3,709"], most_sheets=4)
        check_the_map(program, workdir, "demo",
                      ["L1 and R2 moved at once, by steps of 1,000 and 100,000", "shift of L1",
                       "shift of R2", "+1,000,000", "-10,000", "distinct lines", "the object"])
        # The worked example that accepts nothing: its nearest pair and map.
        run(program, "new", "site", "--r1", "5:15", "--r2", "100000:600000:50000",
            "--l1", "400000:410000:1000", "--l2", "2000:7000:500", cwd=workdir)
        check_the_map(program, workdir, "site",
                      ["R1 and L1 moved at once, by steps of 1 and 1,000", "shift of R1",
                       "shift of L1", "+40,000", "-10", "R1 by -3 with L1 by +40,000",
                       "not possible", "No range moved alone balances it"])

        # A family of three made with copy and set: one page whose table agrees
        # with each alternative's own search, and whose parts print open.
        run(program, "copy", "demo", "wide", cwd=workdir)
        run(program, "set", "wide", "--r2", "100000:600000:50000", cwd=workdir)
        run(program, "copy", "demo", "moved", cwd=workdir)
        run(program, "set", "moved", "--l1", "1:11", cwd=workdir)
        run(program, "report", "demo", "wide", "moved", "-o", "family.html", cwd=workdir)
        with open(os.path.join(workdir, "family.html"), encoding="utf-8") as family_file:
            family = family_file.read()
        check_well_formed(family, "family", members=3)
        for name in ("demo", "wide", "moved"):
            own = run(program, "search", name, "-o", "-", cwd=workdir).stdout.count(b"\n") - 3
            row = re.search(rf"<tr><td>{name}</td><td[^>]*>[^<]*</td><td>([0-9,]+)</td>", family)
            if row is None or int(row.group(1).replace(",", "")) != own:
                raise AssertionError(f"family: the row of {name} does not hold its {own} lines")
        if "R2 100000..600000 by 50000" not in family:
            raise AssertionError("family: the table does not say how wide differs")
        if family.count('<details class="member">') != 3:
            raise AssertionError("family: not one part per alternative")
        check_printed(workdir, "family.html", ["wide", "moved", "R2 100000..600000 by 50000",
                                               "Inputs", "600000"])

        # Random objects near the demo, with values repeated in some slots:
        # those with accepted lines are checked bar by bar and cell by cell.
        generator = random.Random(20261220)
        checked = 0
        for n in range(40):
            r2 = generator.randint(200000, 500000)
            run(program, "new", f"random{n}",
                "--r1", generator.choice(["1:11", "11:11:0", "5:15", "9:19"]),
                "--r2", f"{r2}:{r2 + 500000}:{generator.choice([0, 50000, 100000])}",
                "--l1", f"{generator.choice([449000, 450000])}:452000:"
                        f"{generator.choice([0, 500, 1000])}",
                "--l2", generator.choice(["1:5001:500", "501:5501:500", "4501:4501:0"]),
                cwd=workdir)
            lines = run(program, "search", f"random{n}", "-o", "-", cwd=workdir).stdout
            if lines.count(b"\n") > 3:
                check_well_formed(check_counts(program, workdir, f"random{n}"), f"random{n}")
                checked += 1
        if checked < 5:
            raise AssertionError(f"only {checked} random objects had accepted lines")

        # The largest page: eleven distinct values in every range and table.
        run(program, "new", "widest", "--r1", "1:11", "--r2", "240000:640000:40000",
            "--l1", "450000:451000:100", "--l2", "1:5001:500", cwd=workdir)
        check_well_formed(check_counts(program, workdir, "widest"), "widest")

        # Where the test stopped, for each of its three conditions.
        stops = {
            "nop2": (["--r1", "1:1:0", "--l2", "1:1:0"], "No combination gives p2 = 1."),
            "p1fail": (["--r1", "1:11", "--r2", "300000:400000:100000", "--l1",
                        "450000:451000:1000", "--l2", "1:11"], "but none of them p1 = 1"),
            "dvfail": (["--r1", "1:11", "--r2", "900000:900000:0", "--l1", "450000:451000:1000",
                        "--l2", "1:5001:500"], "but none of those a dvchk within"),
        }
        for name, (ranges, sentence) in stops.items():
            run(program, "new", name, *ranges, cwd=workdir)
            run(program, "report", name, "-o", "stop.html", cwd=workdir)
            with open(os.path.join(workdir, "stop.html"), encoding="utf-8") as page_file:
                page = page_file.read()
            check_well_formed(page, name)
            if sentence not in page or "Values in accepted lines" in page:
                raise AssertionError(f"{name}: the page does not say where the test stopped")

        # A name of markup, quotes and bytes that are not UTF-8 is shown, not read.
        # new refuses the control character; a saved state may hold it from before.
        odd = "a<b>&\"c'\x01"
        run(program, "new", "odd", "--r1", "1:11", "--l2", "1:11", cwd=workdir)
        state = os.path.join(workdir, "BrevaneSystemSavedState.csv")
        with open(state, "rb") as saved:
            held = saved.read()
        with open(state, "wb") as saved:
            saved.write(held.replace(b"\nodd\n", b"\n" + odd.encode() + b"\n", 1))
        shown = subprocess.run([program, "report", odd, "-o", "-"], cwd=workdir,
                               capture_output=True, check=True).stdout.decode()
        check_well_formed(shown, "an odd name")
        if "<h1>a&lt;b&gt;&amp;&quot;c&#39;\\x01</h1>" not in shown:
            raise AssertionError("the odd name is not escaped as it should be")
        raw = b"caf\xe9 \xff"
        state = os.path.join(workdir, "BrevaneSystemSavedState.csv")
        with open(state, "rb") as saved:
            text = saved.read()
        with open(state, "wb") as saved:
            saved.write(text.replace(b"\nnop2\n", b"\n" + raw + b"\n"))
        shown = subprocess.run([program.encode(), b"report", raw, b"-o", b"-"], cwd=workdir,
                               capture_output=True, check=True).stdout.decode("utf-8")
        if "<h1>caf\\xe9 \\xff</h1>" not in shown:
            raise AssertionError("bytes that are not UTF-8 are not escaped")
    print(f"report: counts of the demo and {checked} random objects agree with their lines")


if __name__ == "__main__":
    main()
