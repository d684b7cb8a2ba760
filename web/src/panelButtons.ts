// The page's own buttons shown with the game's settings panel: "Export replay", "Export save" and
// "Import save". They sit in one row just below the panel, outside the game's surface, so their
// touches are not the game's. An import that lands stops the game and reloads the page, so the
// imported save is what the game starts on and nothing running writes over it.
import type { Game } from '@module/lasso.mjs';
import type { UiElement } from './changes';
import { exportReplay, exportSave, importSave } from './savefile';
import './panelButtons.css';

export interface PanelButtonsHost {
  game(): Game | undefined;
  /** Stops the frames before the page reloads on an imported save. */
  stop(): void;
}

function button(id: string, text: string): HTMLButtonElement {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  b.textContent = text;
  return b;
}

export class PanelButtons {
  readonly row = document.createElement('div');
  readonly exportReplayButton = button('export-replay', 'Export replay');
  readonly exportSaveButton = button('export-save', 'Export save');
  readonly importSaveButton = button('import-save', 'Import save');
  /** Why the last import was refused ('' when none). */
  readonly message = document.createElement('div');
  private readonly picker = document.createElement('input');
  private shownAt = '';

  constructor(private readonly host: PanelButtonsHost) {
    this.row.id = 'panel-buttons';
    this.row.hidden = true; // its layout and look: panelButtons.css
    for (const b of [this.exportReplayButton, this.exportSaveButton, this.importSaveButton]) b.className = 'panel-button';
    this.message.id = 'save-message';
    this.message.setAttribute('role', 'alert');
    this.message.hidden = true;
    this.picker.type = 'file';
    this.picker.accept = '.json,application/json';
    this.picker.hidden = true;
    this.row.append(this.exportReplayButton, this.exportSaveButton, this.importSaveButton, this.message, this.picker);
    document.body.append(this.row);

    this.exportReplayButton.addEventListener('click', () => this.exportReplay());
    this.exportSaveButton.addEventListener('click', () => this.exportSave());
    this.importSaveButton.addEventListener('click', () => {
      this.picker.value = '';
      this.picker.click();
    });
    this.picker.addEventListener('change', () => {
      const file = this.picker.files?.[0];
      if (file) void this.importFile(file);
    });
  }

  exportReplay(): string {
    return exportReplay(this.needGame());
  }

  exportSave(): string {
    return exportSave(this.needGame());
  }

  /** '' when the save landed (the page is reloading), else the reason shown to the player. */
  async importFile(file: File): Promise<string> {
    const problem = await importSave(this.needGame(), file);
    if (problem) {
      this.message.textContent = `Import refused: ${problem}`;
      this.message.hidden = false;
      return problem;
    }
    this.host.stop();
    location.reload();
    return '';
  }

  /** Each frame: the row shows under the settings panel while it is open (never over a replay). */
  place(elements: UiElement[], cssPerDevicePixel: number, surfaceHeight: number): void {
    const game = this.host.game();
    const panel = game && !game.isReplay() ? elements.find((e) => e.sprite === 'Setting_Panel') : undefined;
    this.row.hidden = !panel;
    if (!panel) {
      if (this.shownAt) this.message.hidden = true; // a closed panel forgets the last refusal
      this.shownAt = '';
      return;
    }
    const r = cssPerDevicePixel;
    const place = `${panel.x * r},${panel.w * r},${surfaceHeight - panel.y * r}`;
    if (place === this.shownAt) return;
    this.shownAt = place;
    this.row.style.left = `${panel.x * r}px`;
    this.row.style.width = `${panel.w * r}px`;
    this.row.style.top = `${Math.min(window.innerHeight - 52, surfaceHeight - panel.y * r + 8)}px`;
  }

  private needGame(): Game {
    const game = this.host.game();
    if (!game) throw new Error('the game is not running yet');
    return game;
  }
}
