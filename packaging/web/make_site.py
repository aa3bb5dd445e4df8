#!/usr/bin/env python3
"""Makes Kvotla's site and its one-file page from the built program.

    make_site.py SITE SINGLE_FILE SOURCE_DIR DESCRIPTION CAPTION PROGRAM.js PROGRAM.wasm WINDOW.json INPUT.js
                 ICON-32 ICON-192 ICON-512

Both pages carry the window as the program makes it (WINDOW.json, from prerender.cjs), shown
in their first paint and taking input from then on (INPUT.js, the layer's input, runs in the
head and enters the window just after that paint); the program takes the window over when it
runs. The first paint carries only what it shows: browsers paint once they have read the page,
and an inline script is read and run where it stands, so no script stands in the body and the
program's script is kept out of the page's way.
SITE gets index.html, the program's script (kvotla.js) and its WebAssembly (kvotla.wasm), both
asked for by the page just after its first paint, so that nothing of the program is in that
paint's way, the web app manifest, the icons and a service worker whose cache is named by a
fingerprint of everything it keeps. SINGLE_FILE is one HTML file holding all of it (the
WebAssembly in base64) that works when opened from disk; its program starts once the window
has been painted. Neither page runs an inline script or style that its Content-Security-Policy
does not name by its hash.
"""
import base64
import hashlib
import json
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


def inline_hash(text):
    """How a Content-Security-Policy names an inline script or style."""
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode('ascii') + "'"


# Without script the window cannot work: the page's <noscript> hides it and says why.
NOSCRIPT_STYLE = '.vcl-window{display:none}'


def main(site, single_file, source, description, caption, program_js, program_wasm, window_json, input_js, *icons):
    icon_32, icon_192, icon_512 = icons
    page = read(os.path.join(source, 'index.html.in'))
    window = json.loads(read(window_json))
    window_input = read(input_js)
    styles = inline_hash(window['style']) + ' ' + inline_hash(NOSCRIPT_STYLE)
    common = {'PROJECT_DESCRIPTION': description, 'KVOTLA_WEB_CAPTION': caption,
              'KVOTLA_WEB_STYLE': '<style id="vcl-style">' + window['style'] + '</style>',
              'KVOTLA_WEB_NOSCRIPT_STYLE': NOSCRIPT_STYLE,
              'KVOTLA_WEB_WINDOW': window['window']}

    # The site.
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, 'icons'))
    program = read(program_js)
    # Chromium compiles a script's functions the first time each is called, on the page's main
    # thread, where the program's start and the keys typed before it wait; most of this script's
    # functions are called as the program starts (the layer's and the runtime's), so it asks
    # for all of them to be compiled as the script arrives, off that thread. The hint is a
    # comment, and must be the script's first line; other engines read it as one.
    write(os.path.join(site, 'kvotla.js'), '//# allFunctionsCalledOnLoad\n' + program)
    shutil.copyfile(program_wasm, os.path.join(site, 'kvotla.wasm'))
    for size, icon in (('32', icon_32), ('192', icon_192), ('512', icon_512)):
        shutil.copyfile(icon, os.path.join(site, 'icons', 'kvotla-' + size + '.png'))
    write(os.path.join(site, 'manifest.webmanifest'), fill(read(os.path.join(source, 'manifest.webmanifest.in')), common))
    # The page's small icon is in the page: the browser fetches an icon file for itself, at a
    # moment of its own, so the service worker's copy of it would be a second download, and
    # without one the icon would fail offline.
    icon_link = ('<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,'
                 + base64.b64encode(read(icon_32, 'rb')).decode('ascii') + '">')
    # The program is asked for once the window has been painted: its WebAssembly, which the
    # program takes from this one fetch (ui/web/page.js), compiled as it arrives where the engine can, so
    # that the program's script only instantiates it, and its script beside it. Anything in flight
    # before that paint holds it in WebKit, and a script in the page's way in every engine.
    # (Not a preload: WebKit does not hand a preloaded response to the script's fetch.)
    # The script is not async: Chromium runs an async script as a task of low priority, behind
    # the keys typed meanwhile and their frames; an ordered one runs sooner after it arrives.
    site_input = window_input + ("VclInput.showWhenRead(function() {\n"
                                 "  self.kvotlaWasmFetch = fetch('kvotla.wasm', {credentials: 'same-origin'});\n"
                                 "  self.kvotlaWasmCompiled = self.WebAssembly && WebAssembly.compileStreaming ?\n"
                                 "    kvotlaWasmFetch.then(function(response) { return WebAssembly.compileStreaming(response.clone()); })\n"
                                 "                   .catch(function() { return null; }) : null;\n"
                                 "  var program = document.createElement('script');\n"
                                 "  program.async = false;\n"
                                 "  program.src = 'kvotla.js';\n"
                                 "  document.head.appendChild(program);\n"
                                 "});\n")
    # Only directives every engine knows (WebKit reports any other as an error): what the page
    # loads besides its own script and icon comes from its own origin, through default-src.
    csp = ("default-src 'self'; script-src 'self' " + inline_hash(site_input) + ' '
           "'wasm-unsafe-eval'; style-src 'self' " + styles + "; img-src 'self' data:; "
           "object-src 'none'; base-uri 'none'; form-action 'none'")
    write(os.path.join(site, 'index.html'), fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': csp,
        'KVOTLA_WEB_LINKS': '<script>' + site_input + '</script>\n'
                            '<link rel="manifest" href="manifest.webmanifest">\n' + icon_link + '\n'
                            '<link rel="apple-touch-icon" href="icons/kvotla-192.png">',
        'KVOTLA_WEB_SCRIPTS': '',
    })))
    # What the page itself loads is kept at once, each file with its SHA-256 so that the service
    # worker can take the copy the page already has (ui/web/page.js) only when it is this build's. The
    # larger icons, which only installing the app asks for, are kept when first asked for.
    kept = {'./': 'index.html', 'kvotla.js': 'kvotla.js', 'kvotla.wasm': 'kvotla.wasm',
            'manifest.webmanifest': 'manifest.webmanifest'}
    fingerprint = hashlib.sha256()
    for name in list(kept.values()) + ['icons/kvotla-32.png', 'icons/kvotla-192.png', 'icons/kvotla-512.png']:
        fingerprint.update(read(os.path.join(site, name), 'rb'))
    digests = {url: hashlib.sha256(read(os.path.join(site, name), 'rb')).hexdigest() for url, name in kept.items()}
    write(os.path.join(site, 'sw.js'), fill(read(os.path.join(source, 'sw.js.in')), {
        'KVOTLA_WEB_FINGERPRINT': fingerprint.hexdigest()[:16],
        'KVOTLA_WEB_FILES': ', '.join("'%s': '%s'" % item for item in digests.items()),
    }))

    # The one file: the WebAssembly handed to the program as bytes, the program's script after it,
    # both run from the frame after the window's first paint (requestAnimationFrame runs just
    # before a paint; the task after it, just after). Inside a function, which is all the
    # program's script needs: it names nothing outside itself but the page's VclInput.
    wasm = base64.b64encode(read(program_wasm, 'rb')).decode('ascii')
    single_input = window_input + 'VclInput.showWhenRead();\n'
    script = ('requestAnimationFrame(function() { setTimeout(function() {\n'
              'var Module = {wasmBinary: Uint8Array.from(atob("' + wasm + '"), function(c) { return c.charCodeAt(0); })};\n'
              + program + '\n}); });')
    write(single_file, fill(page, dict(common, **{
        'KVOTLA_WEB_CSP': "default-src 'none'; script-src " + inline_hash(single_input) + ' ' + inline_hash(script)
                          + " 'wasm-unsafe-eval'; style-src " + styles + "; img-src data:; base-uri 'none'; form-action 'none'",
        'KVOTLA_WEB_LINKS': '<script>' + single_input + '</script>\n' + icon_link,
        'KVOTLA_WEB_SCRIPTS': '<script>' + script + '</script>',
    })))


if __name__ == '__main__':
    if len(sys.argv) != 13:
        sys.exit(__doc__)
    main(*sys.argv[1:])
