#!/usr/bin/env python3
"""Makes Kvotla's site and its one-file page from the built program.

    make_site.py SITE SINGLE_FILE SOURCE_DIR DESCRIPTION CAPTION PROGRAM.js PROGRAM.wasm ICON-32 ICON-192 ICON-512

SITE gets index.html (with the program's script in it: a request fewer before the window is up),
the program's WebAssembly (kvotla.wasm), the web app manifest, the icons and a service worker
whose cache is named by a fingerprint of everything it keeps. SINGLE_FILE is one HTML file
holding all of it (the WebAssembly in base64) that works when opened from disk. Neither page
runs an inline script that its Content-Security-Policy does not name by its hash.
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


def script_hash(script):
    """How a Content-Security-Policy names an inline script."""
    return 'sha256-' + base64.b64encode(hashlib.sha256(script.encode('utf-8')).digest()).decode('ascii')


def main(site, single_file, source, description, caption, program_js, program_wasm, *icons):
    icon_32, icon_192, icon_512 = icons
    page = read(os.path.join(source, 'index.html.in'))
    common = {'PROJECT_DESCRIPTION': description, 'KVOTLA_WEB_CAPTION': caption}

    # The site.
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, 'icons'))
    program = read(program_js)
    shutil.copyfile(program_wasm, os.path.join(site, 'kvotla.wasm'))
    for size, icon in (('32', icon_32), ('192', icon_192), ('512', icon_512)):
        shutil.copyfile(icon, os.path.join(site, 'icons', 'kvotla-' + size + '.png'))
    write(os.path.join(site, 'manifest.webmanifest'), fill(read(os.path.join(source, 'manifest.webmanifest.in')), common))
    csp = ("default-src 'none'; script-src 'self' '" + script_hash(program) + "' 'wasm-unsafe-eval'; "
           "connect-src 'self'; img-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; "
           "form-action 'none'")
    write(os.path.join(site, 'index.html'), fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': csp,
        # The WebAssembly is asked for at once, beside the script that will ask for it.
        'KVOTLA_WEB_LINKS': '<link rel="preload" href="kvotla.wasm" as="fetch" type="application/wasm" crossorigin>\n'
                            '<link rel="manifest" href="manifest.webmanifest">\n'
                            '<link rel="icon" type="image/png" sizes="32x32" href="icons/kvotla-32.png">\n'
                            '<link rel="apple-touch-icon" href="icons/kvotla-192.png">',
        'KVOTLA_WEB_SCRIPTS': '<script>' + program + '</script>',
    })))
    # What the page itself loads is kept at once; the larger icons, which only installing the
    # app asks for, when they are first asked for.
    kept = ['./', 'index.html', 'kvotla.wasm', 'manifest.webmanifest', 'icons/kvotla-32.png']
    fingerprint = hashlib.sha256()
    for name in kept[1:] + ['icons/kvotla-192.png', 'icons/kvotla-512.png']:
        fingerprint.update(read(os.path.join(site, name), 'rb'))
    write(os.path.join(site, 'sw.js'), fill(read(os.path.join(source, 'sw.js.in')), {
        'KVOTLA_WEB_FINGERPRINT': fingerprint.hexdigest()[:16],
        'KVOTLA_WEB_FILES': ', '.join("'" + name + "'" for name in kept),
    }))

    # The one file: the WebAssembly handed to the program as bytes, the program's script after it.
    wasm = base64.b64encode(read(program_wasm, 'rb')).decode('ascii')
    script = ('var Module = {wasmBinary: Uint8Array.from(atob("' + wasm + '"), function(c) { return c.charCodeAt(0); })};\n'
              + program)
    icon = base64.b64encode(read(icon_32, 'rb')).decode('ascii')
    write(single_file, fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': "default-src 'none'; script-src '" + script_hash(script) + "' 'wasm-unsafe-eval'; "
                          "img-src data:; base-uri 'none'; form-action 'none'",
        'KVOTLA_WEB_LINKS': '<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,' + icon + '">',
        'KVOTLA_WEB_SCRIPTS': '<script>' + script + '</script>',
    })))


if __name__ == '__main__':
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    main(*sys.argv[1:])
