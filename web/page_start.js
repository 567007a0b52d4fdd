// The page's start-up and its notices: it loads the faces, the picture and the module, puts the
// page object together that the module calls (web/page_calls.txt), says why the animation cannot
// start where it cannot, shows the fatal run-time error in its dialog, and says that the program
// ended. The Canvas 2D backend (page_canvas.js) and the controls (page_controls.js) do the rest.
'use strict';

/* global createCanvasBackend, createControls */

// The burst picture, the core's WebAssembly and the build's facts as data URLs, in data blocks of
// the page: the script's compiler need not read them.
const dataUrl = (id) => document.getElementById(id).textContent;

// What the build read from the faces (their family and where each weight underlines) and the
// page's texts that the script shows, in every language.
const build = JSON.parse(new TextDecoder().decode(bytesOf(dataUrl('u235-build'))));

// The language the address asks for (?lang=en), else the first of the browser's that the page
// has, else German; chosen here, before the core is there, for the notices of a failed start.
function chosenLanguage() {
  const asked = new URLSearchParams(location.search).get('lang');
  for (const tag of [asked, ...navigator.languages]) {
    const code = tag?.toLowerCase().split(/[-_]/)[0];
    if (code && Object.hasOwn(build.languages, code)) {
      return code;
    }
  }
  return 'de';
}

let language = chosenLanguage();

// The page's own texts, its title, its description, its language and the way it runs follow the
// core's: at the start, and on L. Until the core is there, the title and the direction are those
// the build read from it.
function showLanguage(code, title = build.languages[code].caption,
                      rightToLeft = build.languages[code].rightToLeft) {
  language = code;
  const texts = build.languages[code];
  document.documentElement.lang = code;
  document.documentElement.dir = rightToLeft ? 'rtl' : 'ltr';
  document.title = title;
  document.querySelector('meta[name="description"]').content = texts.PageDescription;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }
}

showLanguage(language);
// A page built to try a catalogue out says once what it shows in German instead.
for (const [code, count] of Object.entries(build.partial || {})) {
  console.warn(`u235: ${count} messages of the catalogue ${code}.po are missing, untranslated ` +
               'or fuzzy and shown in German (a page built with --try)');
}
// Fonts of the page's controls come in CSS pixels, those of the canvas in twips.
const font = (pixels, bold) => `${bold ? 'bold ' : ''}${pixels}px '${build.face}'`;

// The faces the texts of a language are drawn with, loaded: the browser decodes a face only for a
// text that holds characters of its range, so the Arabic face only for a language written in
// Arabic letters. Empty when they are there already.
function facesFor(code) {
  const texts = Object.values(build.languages[code]).filter((t) => typeof t === 'string').join('');
  const weights = [font(12, false), font(12, true)];
  if (weights.every((weight) => document.fonts.check(weight, texts))) {
    return null;
  }
  return Promise.all(weights.map((weight) => document.fonts.load(weight, texts)));
}

// The burst picture, decoded once before the first paint, away from the page's thread: drawn,
// it is copied, not decoded in the frame of the burst.
let picture = null;
const backend = createCanvasBackend({
  canvas: document.getElementById('scene'),
  picture: () => picture,
  font,
  underline: build.underline,
});
// What the page said while it loaded has done its work once the scene stands.
const controls = createControls({
  font,
  onFirstPaint: () => document.getElementById('notice').remove(),
});

function showEnded() {
  document.getElementById('form1').hidden = true;
  document.body.style.background = '';
  const restart = document.getElementById('restart');
  restart.href = location.href.split('#')[0];
  document.getElementById('ended').hidden = false;
  restart.focus({preventScroll: true});
}

// What the core calls (web/page_calls.txt), each part under its own name: none can take the
// place of another's call.
const notices = {
  language({code, title, rightToLeft}) {
    showLanguage(code, title, rightToLeft);
    // A language that needs a face not loaded yet is painted once it is there.
    const loading = facesFor(code);
    if (loading) {
      controls.awaitFaces(loading);
    }
  },

  ended() {
    // A page may close only a window that a script opened; elsewhere, and always in a frame,
    // it says that it ended.
    controls.stop();
    if (!controls.framed) {
      window.close();
    }
    showEnded();
  },

  fatal({message}) {
    controls.stop();
    console.error(`u235: ${message}`);
    const dialog = document.getElementById('fatal');
    document.getElementById('fatal-message').textContent = message;
    dialog.addEventListener('close', showEnded, {once: true});
    dialog.showModal();
  },
};
const page = Object.freeze({
  canvas: Object.freeze(backend),
  controls: Object.freeze(controls.calls),
  notices: Object.freeze(notices),
});

// What a teacher reads when the page cannot start: what went wrong, and what to do, by the part
// that failed, as the messages of the catalogues (po/) name them.
const kProblems = {
  webAssembly: ['PageWebAssembly', 'PageWebAssemblyRemedy'],
  module: ['PageModule', 'PageReload'],
  faces: ['PageFaces', 'PageReload'],
  picture: ['PagePicture', 'PageReload'],
};

// A part of the start that failed, by its name in kProblems.
class StartProblem extends Error {
  constructor(problem, cause) {
    super(problem, {cause});
    this.problem = problem;
  }
}

const part = (problem, promise) =>
  promise.catch((error) => Promise.reject(new StartProblem(problem, error)));

// The notice that stood while the page loaded says instead why it cannot start.
function cannotStart(error) {
  controls.stop();
  console.error('u235: the animation cannot start:', error);
  const notice = document.getElementById('notice');
  if (!notice) {
    return;
  }
  const heading = document.createElement('h1');
  const texts = build.languages[language];
  heading.textContent = texts.PageCannotStart;
  const says = kProblems[error.problem] ?? kProblems.module;
  notice.replaceChildren(heading, ...says.map((key) => {
    const paragraph = document.createElement('p');
    paragraph.textContent = texts[key];
    return paragraph;
  }));
  notice.setAttribute('role', 'alert');
}

// Whether the page may compile WebAssembly: a browser may be set not to, and a
// Content-Security-Policy without 'wasm-unsafe-eval' forbids it.
function webAssemblyAllowed() {
  try {
    // The smallest module there is: the format's magic number and version.
    const empty = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
    return new WebAssembly.Module(empty) instanceof WebAssembly.Module;
  } catch {
    return false;
  }
}

// The bytes of a base64 data URL: decoded by the browser where it can, else byte by byte.
function bytesOf(url) {
  const base64 = url.slice(url.indexOf(',') + 1);
  if (Uint8Array.fromBase64) {
    return Uint8Array.fromBase64(base64);
  }
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i);
  }
  return bytes;
}

// The core: its WebAssembly compiled straight from the bytes the page holds (the browser compiles
// it on threads of its own while the faces and the picture load), instantiated with what the
// loader imports, and handed to the loader.
function loadCore() {
  const compiled = WebAssembly.compile(bytesOf(dataUrl('u235-webassembly')));
  let instantiated = null;
  const loaded = createU235({
    page,
    instantiateWasm(imports, receive) {
      instantiated = compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance));
      return {};
    },
  });
  // A module that fails to compile or to link rejects `instantiated`; the loader's promise would
  // never settle.
  return Promise.all([loaded, instantiated]).then(([core]) => core);
}

async function main() {
  if (!webAssemblyAllowed()) {
    throw new StartProblem('webAssembly');
  }
  // The core may come up while the faces and the picture load; it paints only after them.
  const [module] = await Promise.all([
    part('module', (async () => loadCore())()),
    part('faces', facesFor(language) ?? Promise.resolve()),
    part('picture', (async () => {
      const jpeg = new Blob([bytesOf(dataUrl('u235-picture'))], {type: 'image/jpeg'});
      picture = await createImageBitmap(jpeg);
    })()),
  ]);
  // The second language as the address names it (?second=uk); the core knows which there are.
  controls.run(module, language, new URLSearchParams(location.search).get('second') ?? '');
}

main().catch(cannotStart);
