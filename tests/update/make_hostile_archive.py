#!/usr/bin/env python3
"""make_hostile_archive.py TREE OUT KIND OUTSIDE: TREE packed as .tar.gz plus one entry of KIND that
would land outside the unpacked folder (dotdot, absolute, link-out);
OUTSIDE is the file the entry aims at (a sibling of ROOT)."""
import io
import os
import sys
import tarfile

tree, out, kind, outside = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
with tarfile.open(out, "w:gz", format=tarfile.GNU_FORMAT) as archive:
    archive.add(tree, arcname=".")
    payload = b"escaped\n"

    def add_file(name):
        info = tarfile.TarInfo(name)
        info.size = len(payload)
        archive.addfile(info, io.BytesIO(payload))

    if kind == "dotdot":
        add_file("../../../" + os.path.basename(outside))
    elif kind == "absolute":
        add_file(outside)
    elif kind == "link-out":
        link = tarfile.TarInfo("bin/escape")
        link.type = tarfile.SYMTYPE
        # From ROOT/staging/unpacked/bin (and ROOT/versions/V/bin) to the file beside ROOT.
        link.linkname = "../../../../" + os.path.basename(outside)
        archive.addfile(link)
    else:
        sys.exit("unknown kind " + kind)
