// Save files in the browser: the save downloaded as a file, and a file put back in its place.
import type { Game } from '@module/lasso.mjs';

function stamp(): string {
  return new Date().toISOString().replace(/\..*$/, '').replace(/:/g, '-');
}

/** Hands the browser a text as a file to download; returns its name. */
export function download(text: string, name: string, type: string): string {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  return name;
}

export function exportSave(game: Game): string {
  return download(game.exportSave(), `lasso-ranch-${stamp()}.save.json`, 'application/json');
}

export function exportReplay(game: Game): string {
  return download(game.replayText(), `lasso-ranch-${stamp()}.replay.jsonl`, 'application/jsonl');
}

// Larger than this is no save (the game refuses past 4 MB too; this spares reading a film).
const MAX_FILE_BYTES = 4 << 20;

/** '' once the file's save has replaced the player's, else why nothing changed. */
export async function importSave(game: Game, file: File): Promise<string> {
  if (file.size > MAX_FILE_BYTES) return 'this is not a save Lasso Ranch can read: the file is larger than 4 MB';
  let text: string;
  try {
    text = await file.text();
  } catch (error) {
    return `the file could not be read: ${String(error)}`;
  }
  return game.importSave(text);
}
