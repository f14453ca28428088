/** Which root the page shows: the application, or the stand-alone account-deletion page. */

export type RootRoute = 'app' | 'delete-account';

const DELETION_PATH = '/delete-account';
const LOCAL_HOSTS = ['localhost', '127.0.0.1'];

export function decideRootRoute(pathname: string, hostname: string, isWebDistribution: boolean, productHosts: readonly string[] = []): RootRoute {
  const path = pathname.replace(/\/+$/, '') || '/';
  if (path !== DELETION_PATH) return 'app';
  const allowedHost = LOCAL_HOSTS.includes(hostname) || productHosts.includes(hostname);
  return isWebDistribution || allowedHost ? 'delete-account' : 'app';
}
