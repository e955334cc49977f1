#!/usr/bin/env python3
# Checks the release zip: its name and one top folder after the project's
# version, the files it holds, each program byte for byte the 32-bit build
# the lines ran, each text its source for Notepad.   check-package.py ZIP
import hashlib, os, re, struct, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
# The zip and its one top folder are named after the whole version the
# project declares.
version = re.search(r'^project\(nirevo VERSION ([0-9]+(?:\.[0-9]+)*)', open('CMakeLists.txt').read(), re.M)[1]
assert os.path.basename(sys.argv[1]) == f'nirevo-{version}-win32.zip', f'{sys.argv[1]} is not named after version {version}'
tops = {name.split('/', 1)[0] for name in archive.namelist()}
assert tops == {f'nirevo-{version}'}, f'top folders {sorted(tops)}, not nirevo-{version}'
top = f'nirevo-{version}'
names = sorted(n.split('/', 1)[1] for n in archive.namelist())
wanted = sorted(['nirevo.dll', 'plain/nirevo.dll', 'plain/README.txt', 'saori-call.exe', 'nirevo-check.exe',
                 'nirevo_license.txt', 'reference.txt', 'reference.ja.txt'])
assert names == wanted, names
# Every program in the zip is 32-bit and byte for byte the file of the 32-bit
# build it comes from, the one the 32-bit lines ran.
builds = {'nirevo.dll': 'build/mingw-i686/nirevo.dll', 'plain/nirevo.dll': 'build/mingw-i686-plain/nirevo.dll',
          'saori-call.exe': 'build/mingw-i686/saori-call.exe',
          'nirevo-check.exe': 'build/mingw-i686/nirevo-check.exe'}
assert sorted(builds) == [name for name in names if name.endswith(('.dll', '.exe'))]
for name, build in builds.items():
    packed = archive.read(f'{top}/{name}')
    pe = struct.unpack_from('<I', packed, 0x3c)[0]
    machine = struct.unpack_from('<H', packed, pe + 4)[0]
    assert packed[pe:pe + 4] == b'PE\0\0' and machine == 0x14c, f'{name} is not 32-bit (machine {machine:#x})'
    assert packed == open(build, 'rb').read(), f'the zip holds another {name} than {build}'
tested = open(builds['nirevo.dll'], 'rb').read()
# Text for Windows' Notepad: a UTF-8 byte-order mark and CR LF line ends only,
# and otherwise each text exactly as its source.
sources = {'plain/README.txt': 'docs/plain-readme.txt', 'nirevo_license.txt': 'LICENSE',
           'reference.txt': 'docs/reference.md', 'reference.ja.txt': 'docs/reference.ja.md'}
assert sorted(sources) == [name for name in names if name.endswith('.txt')]
for name, source in sources.items():
    text = archive.read(f'{top}/{name}')
    assert text.startswith(b'\xef\xbb\xbf'), name
    assert text.count(b'\n') == text.count(b'\r\n') > 0, name
    assert text[3:].replace(b'\r\n', b'\n') == open(source, 'rb').read(), f'{name} is not {source}'
print(f'package: {sys.argv[1]}: {", ".join(names)}; nirevo.dll {len(tested):,} bytes, '
      f'sha256 {hashlib.sha256(tested).hexdigest()[:16]}…')
