// A DOM for the tests of the views: jsdom's document made global for the
// whole test file (the element helper reads it at call time), and French
// again after each test, whatever language a test chose.
import { before, after, afterEach } from "node:test";
import { JSDOM } from "jsdom";
import { choisirLangue } from "../../interface/i18n/i18n.js";

/** Installs the DOM for the test file that calls it. */
export function installerDom() {
  /** @type {JSDOM} */
  let dom;
  before(() => {
    dom = new JSDOM("<!doctype html><html><body></body></html>");
    globalThis.document = dom.window.document;
  });
  after(() => {
    // @ts-ignore the global exists only for these tests
    delete globalThis.document;
    dom.window.close();
  });
  afterEach(() => choisirLangue("fr"));
}
