// The rows of the options screen as the game's own tables order them, so that a script presses
// Down as many times as the row it wants lies below the top: the first page from the options'
// table (host/player_options.h), the pages of keys and buttons from the actions
// (platform/bindings.h).
//   node options_rows.mjs                 the first page's rows, with and without the window size
//   node options_rows.mjs place Keys      the place of a row where the window can be sized
//   node options_rows.mjs action Fire     the place of an action on the pages of keys and buttons
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const read = (file) => fs.readFileSync(path.join(root, file), "utf8");

// The lines of a macro's body, from its #define up to the first line without a backslash.
function macroBody(text, name) {
  const start = text.indexOf(`#define ${name}`);
  if (start < 0) throw new Error(`no ${name}`);
  const lines = [];
  for (const line of text.slice(start).split("\n").slice(1)) {
    lines.push(line.replace(/\\\s*$/, ""));
    if (!/\\\s*$/.test(line)) break;
  }
  return lines.join("\n");
}

// The arguments of each X(...) of a list, split at the commas outside strings and brackets.
function rows(body) {
  const found = [];
  let depth = 0, quoted = false, column = "", columns = null;
  for (let n = 0; n < body.length; ++n) {
    const c = body[n];
    if (quoted) {
      column += c;
      if (c === "\\") column += body[++n];
      else if (c === '"') quoted = false;
    } else if (depth === 0) {
      if (body.startsWith("X(", n)) {
        depth = 1;
        columns = [];
        column = "";
        ++n;
      }
    } else if (c === '"') {
      quoted = true;
      column += c;
    } else if (c === "(") {
      ++depth;
      column += c;
    } else if (c === ")" && --depth === 0) {
      columns.push(column.trim());
      found.push(columns);
    } else if (c === "," && depth === 1) {
      columns.push(column.trim());
      column = "";
    } else {
      column += c;
    }
  }
  return found;
}

const kName = 0, kPlace = 7;
// The rows below the options (host/options_menu.h), the records among them: a desktop keeps its
// runs in a folder, a page in its IndexedDB.
const kBelowOptions = ["Keys", "Pad", "Records", "Defaults", "Close"];

// The first page's rows from the top, by their names in the table ("Volume", then "Keys",
// "Pad", "Records", "Defaults", "Close"); sized: whether the window's size can be chosen (never
// in a page).
export function firstPageRows({ sized }) {
  const options = rows(macroBody(read("host/player_options.h"), "NUI_PLAYER_OPTION_LIST(X)"));
  const shown = options.filter((o) => o[kPlace] !== "FileOnly" && (sized || o[kPlace] !== "RowWhereSized"));
  return [...shown.map((o) => o[kName]), ...kBelowOptions];
}

export function firstPagePlace(name, { sized }) {
  const place = firstPageRows({ sized }).indexOf(name);
  if (place < 0) throw new Error(`no row ${name} on the first page`);
  return place;
}

// The place of an action ("Fire") on the pages of keys and buttons.
export function actionPlace(name) {
  const text = read("platform/bindings.h");
  const list = text.match(/enum class Action\b[^{]*\{([^}]*)\}/);
  if (!list) throw new Error("no enum class Action");
  const place = list[1].split(",").map((a) => a.trim()).indexOf(`k${name}`);
  if (place < 0) throw new Error(`no action ${name}`);
  return place;
}

// From the command line (tools/setup/make_screenshots.sh): the place of a row of the first page
// where the window can be sized ("place Keys"), or of an action ("action Fire").
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [what, name] = process.argv.slice(2);
  if (what === "place") console.log(firstPagePlace(name, { sized: true }));
  else if (what === "action") console.log(actionPlace(name));
  else {
    console.log(`sized: ${firstPageRows({ sized: true }).join(", ")}`);
    console.log(`in a page: ${firstPageRows({ sized: false }).join(", ")}`);
  }
}
