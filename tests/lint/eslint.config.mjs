// How ESLint checks the tree's JavaScript. The lint test runs it from the top of the tree over
// every JavaScript file git tracks, with this file beside the packages that npm ci installs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    rules: {
      eqeqeq: 'error',
      'no-shadow': 'error',
      'no-use-before-define': ['error', {functions: false}],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // The page's own script, in parts that web/assemble.py puts in one closure after the module's
  // script that defines createU235: each a classic script that names what it gives the others
  // (exported) and takes from them (global).
  {
    files: ['web/page_*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, createU235: 'readonly'},
    },
  },
  // The served edition's service worker: a classic worker script, after the data the build
  // writes before it.
  {
    files: ['web/service_worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.serviceworker},
    },
  },
  // The browser tests, the benchmark and this file: node's modules. The functions they hand to
  // page.evaluate run in the page, so the browser's names count as known there too.
  {
    files: ['**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: {...globals.node, ...globals.browser},
    },
  },
];
