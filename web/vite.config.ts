import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The shell's web engine is Chromium 102 on Linux; the macOS system web view is Safari 15.
export default defineConfig({
  plugins: [react()],
  // Build settings reach the code as import.meta.env.VASK_*; ./vask supplies VASK_API_URL.
  envPrefix: 'VASK_',
  base: '/',
  build: {
    target: ['chrome102', 'safari15'],
    outDir: process.env.VASK_OUT_DIR || 'dist',
    emptyOutDir: true,
    sourcemap: false,
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**', 'dist-test/**'],
    setupFiles: ['./test-setup.ts'],
  },
});
