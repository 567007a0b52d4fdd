// The served edition only (index.html of the folder web/served.py writes): the page has its service
// worker keep it for use without network. Opened as a file it registers nothing; where a worker
// may not run (a sandboxed frame, a Content-Security-Policy without workers, plain http from
// another machine, a browser set so) the page runs as it would without one.
'use strict';

/* global build */

if (location.protocol === 'https:' || location.protocol === 'http:') {
  // After the page's own loading: the worker fetches the folder once more to keep it.
  window.addEventListener('load', async () => {
    try {
      await navigator.serviceWorker.register(build.worker);
    } catch (error) {
      console.warn('u235: the page is not kept for use without network:', error);
    }
  });
}
