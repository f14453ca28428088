import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './ui/fonts.css';
import './ui/theme.css';
import { App } from './app/App';
import { registerFeatures } from './app/register';
import { BuildProblemScreen } from './foundation/boot/BuildProblemScreen';
import { runStartup } from './foundation/boot/startup';
import { BUILD_CONFIG_PROBLEM, BUILD_CONFIG_WARNINGS } from './foundation/config/buildConfig';
import { persistLegacyTokens } from './foundation/session/authStore';

registerFeatures();

const rootElement = document.getElementById('root');

for (const warning of BUILD_CONFIG_WARNINGS) console.warn('[Vask:boot]', warning);

if (!rootElement) {
  console.error('[Vask:boot] the page has no #root element');
} else if (BUILD_CONFIG_PROBLEM) {
  // A build without an API address cannot work; say so on screen rather than fail quietly.
  console.error('[Vask:boot]', BUILD_CONFIG_PROBLEM);
  createRoot(rootElement).render(<BuildProblemScreen problem={BUILD_CONFIG_PROBLEM} />);
} else {
  runStartup({
    handOverLegacySession: ({ accessToken, refreshToken, user }) => {
      persistLegacyTokens(accessToken, refreshToken, user).catch((err: unknown) =>
        console.warn('[Vask:boot] the earlier session could not be kept; please sign in again', err instanceof Error ? err.message : err),
      );
    },
    renderRoot: (route) =>
      createRoot(rootElement).render(
        <StrictMode>
          <App route={route} />
        </StrictMode>,
      ),
  });
}
