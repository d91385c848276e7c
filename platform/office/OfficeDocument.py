# Lays out one Office document in a headless office and exports it: PDF pages for Word
# documents, HTML pages and Excel workbooks, tab-separated UTF-8 text of a workbook, or a Word
# document as rich text.
# Run by OfficeConverter inside a private folder; the document is opened read-only and
# hidden, no macro ever runs, and nothing is stored back into it.
#
# Arguments: office program, profile folder, mode (word, html, excel, text, rtf), source file,
# target file, page width and page height in 1/100 mm (word and html only), the bridge's pipe
# name, and a port of this machine that refuses connections (for the proxies).
import os
import secrets
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

NEVER_EXECUTE = 0  # com.sun.star.document.MacroExecMode
NO_UPDATE = 0      # com.sun.star.document.UpdateDocMode: links are not refreshed


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


# Settings the office reads from its profile at start: documents load no linked content from
# elsewhere (pictures of an HTML page, linked images of a Word document), and whatever the
# office still asks of the network goes to proxies at a port of this machine that refuses every
# connection (the caller holds it closed), local addresses included.
NO_EXTERNAL_LINKS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
 xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableActiveContent" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetProxyType" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetNoProxy" oor:op="fuse"><value></value></prop></item>
%(proxies)s
</oor:items>
"""

PROXY = ('<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInet%(kind)sProxyName"'
         ' oor:op="fuse"><value>127.0.0.1</value></prop></item>\n'
         '<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInet%(kind)sProxyPort"'
         ' oor:op="fuse"><value>%(port)d</value></prop></item>')


def prepare_profile(profile, closed_port):
    user = os.path.join(profile, "user")
    os.makedirs(user, exist_ok=True)
    path = os.path.join(user, "registrymodifications.xcu")
    if not os.path.exists(path):
        proxies = "\n".join(PROXY % {"kind": kind, "port": closed_port}
                            for kind in ("HTTP", "HTTPS", "FTP"))
        with open(path, "w", encoding="utf-8") as settings:
            settings.write(NO_EXTERNAL_LINKS % {"proxies": proxies})


def start_office(office, profile, pipe, closed_port):
    prepare_profile(profile, closed_port)
    return subprocess.Popen(
        [office, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
         "--nolockcheck", "-env:UserInstallation=" + file_url(profile),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def connect(process, pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    # The caller bounds the whole run; here we only notice an office that gave up.
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if process.poll() is not None:
                raise RuntimeError("the office ended before it could be reached (exit code %d)"
                                   % process.returncode)
            time.sleep(0.1)


def set_text_pages(doc, width, height):
    # Every page style gets the region's page size and no margins, so the text breaks its
    # lines and pages as it will be shown.
    styles = doc.StyleFamilies.getByName("PageStyles")
    for name in styles.ElementNames:
        style = styles.getByName(name)
        style.LeftMargin = 0
        style.RightMargin = 0
        style.TopMargin = 0
        style.BottomMargin = 0
        style.Width = width
        style.Height = height


def set_used_range_page(doc):
    # Only the active sheet's used range is printed, on one page of exactly its size, with
    # the grid lines the sheet shows on screen.
    sheet = doc.CurrentController.ActiveSheet
    for name in doc.Sheets.ElementNames:
        if name != sheet.Name:
            doc.Sheets.removeByName(name)
    start = sheet.createCursor()
    start.gotoStartOfUsedArea(False)
    end = sheet.createCursor()
    end.gotoEndOfUsedArea(False)
    first = start.RangeAddress
    last = end.RangeAddress
    used = sheet.getCellRangeByPosition(first.StartColumn, first.StartRow,
                                        last.EndColumn, last.EndRow)
    sheet.setPrintAreas((used.RangeAddress,))
    size = used.Size
    style = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    style.HeaderIsOn = False
    style.FooterIsOn = False
    style.LeftMargin = 0
    style.RightMargin = 0
    style.TopMargin = 0
    style.BottomMargin = 0
    style.Width = max(size.Width + 10, 100)
    style.Height = max(size.Height + 10, 100)
    style.PrintGrid = True
    style.ScaleToPagesX = 1
    style.ScaleToPagesY = 1


def convert(desktop, mode, source, target, width, height):
    load = dict(Hidden=True, ReadOnly=True, MacroExecutionMode=NEVER_EXECUTE,
                UpdateDocMode=NO_UPDATE)
    if mode == "html":
        load["FilterName"] = "HTML (StarWriter)"
    doc = desktop.loadComponentFromURL(file_url(source), "_blank", 0, props(**load))
    if doc is None:
        raise RuntimeError("the office could not open the document")
    try:
        text = doc.supportsService("com.sun.star.text.TextDocument")
        sheet = doc.supportsService("com.sun.star.sheet.SpreadsheetDocument")
        if mode in ("word", "html"):
            if not text:
                raise RuntimeError("the file is not a text document")
            set_text_pages(doc, width, height)
            doc.storeToURL(file_url(target), props(FilterName="writer_pdf_Export"))
        elif mode == "excel":
            if not sheet:
                raise RuntimeError("the file is not a workbook")
            set_used_range_page(doc)
            doc.storeToURL(file_url(target), props(FilterName="calc_pdf_Export"))
        elif mode == "rtf":
            if not text:
                raise RuntimeError("the file is not a text document")
            doc.storeToURL(file_url(target), props(FilterName="Rich Text Format"))
        elif mode == "text":
            if not sheet:
                raise RuntimeError("the file is not a workbook")
            # Tab-separated, fields quoted with " where needed, UTF-8 (76), from line 1,
            # cells as shown; only the active sheet is written.
            doc.storeToURL(file_url(target), props(
                FilterName="Text - txt - csv (StarCalc)",
                FilterOptions="9,34,76,1,,0,false,true,true"))
        else:
            raise RuntimeError("unknown mode " + mode)
    finally:
        doc.close(True)


def main():
    office, profile, mode, source, target = sys.argv[1:6]
    width = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    height = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    # The caller names the pipe, so it can remove what a killed office leaves of it.
    if len(sys.argv) > 8:
        pipe = sys.argv[8]
    else:
        pipe = "dorvessa_office_%d_%s" % (os.getpid(), secrets.token_hex(8))
    closed_port = int(sys.argv[9]) if len(sys.argv) > 9 else 1
    process = start_office(office, profile, pipe, closed_port)
    try:
        context = connect(process, pipe)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        try:
            convert(desktop, mode, source, target, width, height)
        finally:
            try:
                desktop.terminate()
            except Exception:
                pass  # the bridge goes down with the office
    finally:
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    try:
        main()
    except Exception as error:
        message = getattr(error, "Message", "") or str(error) or type(error).__name__
        sys.stderr.write(message.strip() + "\n")
        sys.exit(2)
