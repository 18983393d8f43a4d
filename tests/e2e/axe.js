// An accessibility audit of the page a WebDriver session shows: axe-core's
// rules, run in the page itself. The script is evaluated by the driver, which
// the page's Content-Security-Policy does not govern (it would refuse the same
// text added as an inline script), so the page under audit is the real one,
// policy included.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { attendre } from "./webdriver.js";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/**
 * The impacts an audit never lets pass: every screen is free of them all,
 * so any new finding, however moderate, is seen when it comes.
 */
export const IMPACTS_BLOQUANTS = ["moderate", "serious", "critical"];

/**
 * A script answering whether nothing moves on the page: no animation runs
 * and the message line is fully shown or hidden. An audit waits for it, so
 * that no colour is read halfway through a fading.
 */
export const ARRETE = `return document.getAnimations().every((a) => a.playState !== "running")
  && ["0", "1"].includes(getComputedStyle(document.getElementById("message")).opacity);`;

/**
 * @typedef {object} Violation
 * @property {string} regle axe's rule id
 * @property {string} impact
 * @property {string} aide what the rule asks
 * @property {string[]} noeuds CSS paths of the offending elements, each with axe's summary of what to fix
 */

// The audit runs in the background of the page and leaves its outcome in a
// global, so that a driver without asynchronous scripts can read it.
const LANCER = `
  const [desactivees] = arguments;
  window.__auditAxe = null;
  const rules = Object.fromEntries(desactivees.map((id) => [id, { enabled: false }]));
  window.axe.run(document, { resultTypes: ["violations"], rules }).then(
    (r) => { window.__auditAxe = { violations: r.violations.map((v) => ({
      regle: v.id, impact: v.impact, aide: v.help,
      noeuds: v.nodes.map((n) => n.target.join(" ") + " — " + (n.failureSummary || "").replace(/\\s+/g, " ").trim()),
    })) }; },
    (e) => { window.__auditAxe = { erreur: String((e && e.stack) || e) }; });
  return true;`;

/**
 * Runs the audit on the document a session shows.
 * @param {(script: string, ...args: any[]) => Promise<any>} executer the session's synchronous script
 * @param {Record<string, string>} [desactivees] rules left out, each with the reason it cannot apply
 * @returns {Promise<Violation[]>} the violations of a blocking impact
 */
export async function auditer(executer, desactivees = {}) {
  const presente = await executer("return typeof window.axe === 'object' && typeof window.axe.run === 'function';");
  if (!presente) await executer(`${AXE}\n;return typeof window.axe;`);
  if (!(await executer("return typeof window.axe?.run === 'function';"))) throw new Error("axe-core n'a pas pu être chargé dans la page");
  await executer(LANCER, Object.keys(desactivees));
  /** @type {{ violations?: Violation[], erreur?: string }} */
  let issue = {};
  await attendre(async () => (issue = await executer("return window.__auditAxe;")) !== null, "audit d'accessibilité", 60000);
  const { violations, erreur } = issue;
  if (erreur !== undefined) throw new Error(`axe.run : ${erreur}`);
  return (violations ?? []).filter((v) => IMPACTS_BLOQUANTS.includes(v.impact));
}

/**
 * The violations as a readable text, for an assertion's message.
 * @param {Violation[]} violations
 * @returns {string}
 */
export const decrire = (violations) =>
  violations.map((v) => `${v.regle} (${v.impact}) : ${v.aide}\n${v.noeuds.slice(0, 8).map((n) => `  - ${n}`).join("\n")}`).join("\n");
