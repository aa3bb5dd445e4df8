#!/usr/bin/env python3
"""Makes Kvotla's site and its one-file page from the built program.

    make_site.py SITE SINGLE_FILE SOURCE_DIR DESCRIPTION CAPTION PROGRAM.js PROGRAM.wasm ICON-32 ICON-192 ICON-512

SITE gets index.html, the program (kvotla.js, kvotla.wasm), the web app manifest, the icons and
a service worker whose cache is named by a fingerprint of everything it keeps. SINGLE_FILE is
one HTML file holding all of it (the WebAssembly in base64) that works when opened from disk.
Neither page has an inline script it does not name by hash in its Content-Security-Policy.
"""
import base64
import hashlib
import os
import shutil
import sys


def fill(template, values):
    for name, value in values.items():
        template = template.replace('@' + name + '@', value)
    return template


def read(path, mode='r'):
    with open(path, mode) as f:
        return f.read()


def write(path, content):
    with open(path, 'w' if isinstance(content, str) else 'wb') as f:
        f.write(content)


def main(site, single_file, source, description, caption, program_js, program_wasm, *icons):
    icon_32, icon_192, icon_512 = icons
    page = read(os.path.join(source, 'index.html.in'))
    common = {'PROJECT_DESCRIPTION': description, 'KVOTLA_WEB_CAPTION': caption}

    # The site.
    os.makedirs(os.path.join(site, 'icons'), exist_ok=True)
    shutil.copyfile(program_js, os.path.join(site, 'kvotla.js'))
    shutil.copyfile(program_wasm, os.path.join(site, 'kvotla.wasm'))
    for size, icon in (('32', icon_32), ('192', icon_192), ('512', icon_512)):
        shutil.copyfile(icon, os.path.join(site, 'icons', 'kvotla-' + size + '.png'))
    write(os.path.join(site, 'manifest.webmanifest'), fill(read(os.path.join(source, 'manifest.webmanifest.in')), common))
    csp = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self'; "
           "manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")
    write(os.path.join(site, 'index.html'), fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': csp,
        'KVOTLA_WEB_LINKS': '<link rel="manifest" href="manifest.webmanifest">\n'
                            '<link rel="icon" type="image/png" sizes="32x32" href="icons/kvotla-32.png">\n'
                            '<link rel="apple-touch-icon" href="icons/kvotla-192.png">',
        'KVOTLA_WEB_SCRIPTS': '<script src="kvotla.js" defer></script>',
    })))
    kept = ['./', 'index.html', 'kvotla.js', 'kvotla.wasm', 'manifest.webmanifest',
            'icons/kvotla-32.png', 'icons/kvotla-192.png', 'icons/kvotla-512.png']
    fingerprint = hashlib.sha256()
    for name in kept[1:]:
        fingerprint.update(read(os.path.join(site, name), 'rb'))
    write(os.path.join(site, 'sw.js'), fill(read(os.path.join(source, 'sw.js.in')), {
        'KVOTLA_WEB_FINGERPRINT': fingerprint.hexdigest()[:16],
        'KVOTLA_WEB_FILES': ', '.join("'" + name + "'" for name in kept),
    }))

    # The one file: the WebAssembly handed to the program as bytes, the program's script after it.
    wasm = base64.b64encode(read(program_wasm, 'rb')).decode('ascii')
    script = ('var Module = {wasmBinary: Uint8Array.from(atob("' + wasm + '"), function(c) { return c.charCodeAt(0); })};\n'
              + read(program_js))
    script_hash = base64.b64encode(hashlib.sha256(script.encode('utf-8')).digest()).decode('ascii')
    icon = base64.b64encode(read(icon_32, 'rb')).decode('ascii')
    write(single_file, fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': "default-src 'none'; script-src 'sha256-" + script_hash + "' 'wasm-unsafe-eval'; "
                          "img-src data:; base-uri 'none'; form-action 'none'",
        'KVOTLA_WEB_LINKS': '<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,' + icon + '">',
        'KVOTLA_WEB_SCRIPTS': '<script>' + script + '</script>',
    })))


if __name__ == '__main__':
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    main(*sys.argv[1:])
