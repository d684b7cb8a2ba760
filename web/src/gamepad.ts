// Gamepads, polled once a frame: the left stick steers as the on-screen stick would, B (or
// Back) closes the open page as Escape does, A taps a page's OK or close button. The first
// connected pad with a standard layout plays; pads come and go at any time.
const DEAD_ZONE = 0.2; // of the stick's throw; a worn stick rests a little off centre
const BUTTON_A = 0;
const BUTTON_B = 1;
const BUTTON_BACK = 8;

type PadSource = () => readonly (Gamepad | null)[];

export class GamepadSteer {
  private readonly wasDown = new Set<number>();

  constructor(private readonly pads: PadSource = () => (typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : [])) {
    // A pad unplugged with a button down must not count that button as still held on return.
    window.addEventListener('gamepaddisconnected', () => this.wasDown.clear());
  }

  private pad(): Gamepad | null {
    try {
      for (const pad of this.pads()) if (pad && pad.connected && pad.axes.length >= 2) return pad;
    } catch {
      // Gamepads blocked by the page's permissions policy: none.
    }
    return null;
  }

  /**
   * Reads the pad: the stick's direction (screen axes: x right, y up, length 0 to 1 past the
   * dead zone) and the buttons pressed since the last poll.
   */
  poll(): { direction: [number, number]; back: boolean; accept: boolean } {
    const pad = this.pad();
    if (!pad) {
      this.wasDown.clear();
      return { direction: [0, 0], back: false, accept: false };
    }
    const x = pad.axes[0] ?? 0;
    const y = -(pad.axes[1] ?? 0); // the pad's y runs down
    const length = Math.min(1, Math.hypot(x, y));
    let direction: [number, number] = [0, 0];
    if (length > DEAD_ZONE) {
      const scale = (length - DEAD_ZONE) / (1 - DEAD_ZONE) / Math.hypot(x, y);
      direction = [x * scale, y * scale];
    }
    const pressed = (index: number) => {
      const down = !!pad.buttons[index]?.pressed;
      const fresh = down && !this.wasDown.has(index);
      if (down) this.wasDown.add(index);
      else this.wasDown.delete(index);
      return fresh;
    };
    const accept = pressed(BUTTON_A);
    const b = pressed(BUTTON_B);
    const back = pressed(BUTTON_BACK) || b;
    return { direction, back, accept };
  }
}
