/** One shared theme for every screen of the terminal. */
export default {
  content: ['./index.html', './**/*.{ts,tsx}', '!./node_modules/**', '!./dist/**'],
  theme: {
    extend: {
      colors: {
        canvas: '#09090b',
        ink: '#fafaf9',
        panel: '#111113',
        edge: '#27272a',
        // Text colours, strongest first. Each keeps at least 4.5:1 on every surface up to
        // `edge`, so 10-11 px captions pass AA too: ink, muted (7.4:1 on panel), subtle (5.8:1).
        muted: '#a1a1aa',
        subtle: '#8e8e98',
        accent: '#d4a94a',
      },
      fontFamily: {
        sans: ['Inter', 'system-ui', '-apple-system', 'Segoe UI', 'Roboto', 'sans-serif'],
        mono: ['JetBrains Mono', 'ui-monospace', 'SFMono-Regular', 'Menlo', 'monospace'],
      },
      // The stacking layers of the whole UI, lowest first. Use these names, never raw values:
      // overlays of the same layer stack in the order they open (they are portalled to the body).
      zIndex: {
        raised: '10', // a handle or badge over its neighbours
        hint: '40', // small floating hints in a corner of the main screen
        overlay: '50', // modal dialogs, drawers, the palette and the shortcut sheet
        popover: '80', // menus, popovers and tooltips, above the overlay that opened them
        announcement: '700', // server announcements, above anything the user opened
        notice: '800', // the full-window notice that blocks the app
        toast: '900', // toasts and the update banner
        banner: '1000', // the connectivity banner, always on top
      },
    },
  },
  plugins: [],
};
