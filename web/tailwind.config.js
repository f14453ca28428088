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
        muted: '#a1a1aa',
        accent: '#d4a94a',
      },
      fontFamily: {
        sans: ['Inter', 'system-ui', '-apple-system', 'Segoe UI', 'Roboto', 'sans-serif'],
        mono: ['JetBrains Mono', 'ui-monospace', 'SFMono-Regular', 'Menlo', 'monospace'],
      },
    },
  },
  plugins: [],
};
